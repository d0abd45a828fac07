#include "world/world_module.h"

#include "hub/the_manager.h"
#include "world/challenges/challenges_module.h"
#include "world/freeroam_scene.h"
#include "world/hud/driving_hud.h"
#include "world/menu_controller.h"
#include "world/world_hub.h"

namespace nl {

void RegisterWorldModule() {
    RegisterFreeroam();
    RegisterChallenges();
    // The on-screen handbrake re-applies the tyres of the drift mode; the world's HUD owns them.
    TheManager::applyTyreBehaviour = [] {
        if (MenuController* mc = WorldHub::menuController; mc && mc->hud) mc->hud->ApplyTyreMode();
    };
}

}  // namespace nl
