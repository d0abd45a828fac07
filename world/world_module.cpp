#include "world/world_module.h"

#include "world/arena_manager.h"

namespace nl {

void RegisterWorldModule() { RegisterArena(); }

}  // namespace nl
