#include "catalogue/registration.h"

#include "catalogue/cataloguepage.h"
#include "catalogue/presentpage.h"
#include "platform/widgets/formregistry.h"

namespace catalogue {

void registerPages()
{
    platform::registerForm<TfmCatalogueRus>("TfmCatalogueRus");
    platform::registerForm<TfmCatalogueEng>("TfmCatalogueEng");
    platform::registerForm<TfmPresentRus>("TfmPresentRus");
    platform::registerForm<TfmPresentEng>("TfmPresentEng");
}

} // namespace catalogue
