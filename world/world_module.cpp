#include "world/world_module.h"

namespace nl {

void RegisterWorldModule() {}

}  // namespace nl
