/*
 * Registers both language versions of the exhibitions page as forms, in one call.
 */
#include "programme/registration.h"

#include "programme/exhibitions.h"
#include "platform/widgets/formregistry.h"

namespace programme {

void registerPages()
{
    platform::registerForm<TfmExhibitionsRus>();
    platform::registerForm<TfmExhibitionsEng>();
}

} // namespace programme
