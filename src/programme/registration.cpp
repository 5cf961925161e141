#include "programme/registration.h"

#include "programme/exhibitions.h"
#include "platform/widgets/formregistry.h"

namespace programme {

void registerPages()
{
    platform::registerForm<TfmExhibitionsRus>("TfmExhibitionsRus");
    platform::registerForm<TfmExhibitionsEng>("TfmExhibitionsEng");
}

} // namespace programme
