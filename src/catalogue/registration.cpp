/*
 * Adds the catalogue page and the presentations page, each in its Russian and English class, to
 * the platform's form registry.
 */
#include "catalogue/registration.h"

#include "catalogue/cataloguepage.h"
#include "catalogue/presentpage.h"
#include "platform/widgets/formregistry.h"

namespace catalogue {

void registerPages()
{
    platform::registerForm<TfmCatalogueRus>();
    platform::registerForm<TfmCatalogueEng>();
    platform::registerForm<TfmPresentRus>();
    platform::registerForm<TfmPresentEng>();
}

} // namespace catalogue
