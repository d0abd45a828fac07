#include "world/world_module.h"

#include "world/arena_manager.h"
#include "world/freeroam_scene.h"

namespace nl {

void RegisterWorldModule() {
    RegisterArena();
    RegisterFreeroam();
}

}  // namespace nl
