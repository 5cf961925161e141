/*
 * Registers both menu container classes with the form registry under the platform's templates.
 */
#include "shell/registration.h"

#include "shell/container.h"
#include "platform/widgets/formregistry.h"

namespace shell {

void registerForms()
{
    platform::registerForm<TfmContainerRus>();
    platform::registerForm<TfmContainerEng>();
}

} // namespace shell
