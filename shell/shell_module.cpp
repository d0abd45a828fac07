#include "shell/shell_module.h"

namespace nl {

void RegisterShellModule() {}

}  // namespace nl
