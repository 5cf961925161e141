#include "shell/registration.h"

#include "shell/container.h"
#include "platform/widgets/formregistry.h"

namespace shell {

void registerForms()
{
    platform::registerForm<TfmContainerRus>("TfmContainerRus");
    platform::registerForm<TfmContainerEng>("TfmContainerEng");
}

} // namespace shell
