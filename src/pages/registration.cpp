#include "pages/registration.h"

#include "pages/divisions.h"
#include "pages/info.h"
#include "pages/morvi.h"
#include "pages/vorsalind.h"
#include "platform/widgets/formregistry.h"

namespace pages {

void registerPages()
{
    platform::registerForm<TfmDivisionsRus>("TfmDivisionsRus");
    platform::registerForm<TfmDivisionsEng>("TfmDivisionsEng");
    platform::registerForm<TfmInfoRus>("TfmInfoRus");
    platform::registerForm<TfmInfoEng>("TfmInfoEng");
    platform::registerForm<TfmMorvRus>("TfmMorvRus");
    platform::registerForm<TfmMorviEng>("TfmMorviEng");
    platform::registerForm<TfmVorsalindRus>("TfmVorsalindRus");
    platform::registerForm<TfmVorsalindEng>("TfmVorsalindEng");
}

} // namespace pages
