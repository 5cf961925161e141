/*
 * Makes the page classes known to the platform's form registry by type.
 */
#include "pages/registration.h"

#include "pages/divisions.h"
#include "pages/info.h"
#include "pages/morvi.h"
#include "pages/vorsalind.h"
#include "platform/widgets/formregistry.h"

namespace pages {

// The two languages of a page are separate classes, so a new page needs one line for each.
void registerPages()
{
    platform::registerForm<TfmDivisionsRus>();
    platform::registerForm<TfmDivisionsEng>();
    platform::registerForm<TfmInfoRus>();
    platform::registerForm<TfmInfoEng>();
    platform::registerForm<TfmMorvRus>();
    platform::registerForm<TfmMorviEng>();
    platform::registerForm<TfmVorsalindRus>();
    platform::registerForm<TfmVorsalindEng>();
}

} // namespace pages
