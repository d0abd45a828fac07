#include "world/world_module.h"

#include "world/arena_manager.h"
#include "world/challenges/challenges_module.h"
#include "world/freeroam_scene.h"

namespace nl {

void RegisterWorldModule() {
    RegisterArena();
    RegisterFreeroam();
    RegisterChallenges();
}

}  // namespace nl
