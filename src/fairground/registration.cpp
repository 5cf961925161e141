#include "fairground/registration.h"

#include "fairground/fairgroundreport.h"
#include "fairground/imageshower.h"
#include "fairground/planpage.h"
#include "platform/widgets/formregistry.h"

namespace fairground {

void registerPages()
{
    platform::registerForm<TrpFairgroundRus>("TrpFairgroundRus");
    platform::registerForm<TrpFairgroundEng>("TrpFairgroundEng");
    platform::registerForm<TfmImageShower>("TfmImageShower");
    platform::registerForm<TfmLayoutRus>("TfmLayoutRus");
    platform::registerForm<TfmLayoutEng>("TfmLayoutEng");
}

} // namespace fairground
