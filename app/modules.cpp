#include "app/modules.h"

#include "app/test_scene.h"
#include "arena/arena_module.h"
#include "car/car_module.h"
#include "controls/controls_module.h"
#include "engine/engine_registration.h"
#include "garage/garage_module.h"
#include "hub/the_manager.h"
#include "profile/profile_module.h"
#include "props/props_module.h"
#include "race/race_module.h"
#include "shell/shell_module.h"
#include "world/world_module.h"

namespace nl {

void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    done = true;
    CarHub::resetHub = TheManager::Reset;
    RegisterEngineComponents();
    RegisterTestScene();
    RegisterProfileModule();
    RegisterCarModule();
    RegisterShellModule();
    RegisterControlsModule();
    RegisterPropsModule();
    RegisterRaceModule();
    RegisterArenaModule();
    RegisterWorldModule();
    RegisterGarageModule();
}

}  // namespace nl
