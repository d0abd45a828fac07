#include "controls/controls_module.h"

namespace nl {

void RegisterControlsModule() {}

}  // namespace nl
