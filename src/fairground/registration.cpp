/*
 * Registers the two report forms, the shared picture viewer and the two plan pages with the form
 * registry, each by its type.
 */
#include "fairground/registration.h"

#include "fairground/fairgroundreport.h"
#include "fairground/imageshower.h"
#include "fairground/planpage.h"
#include "platform/widgets/formregistry.h"

namespace fairground {

void registerPages()
{
    platform::registerForm<TrpFairgroundRus>();
    platform::registerForm<TrpFairgroundEng>();
    platform::registerForm<TfmImageShower>();
    platform::registerForm<TfmLayoutRus>();
    platform::registerForm<TfmLayoutEng>();
}

} // namespace fairground
