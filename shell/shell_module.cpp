#include "shell/shell_module.h"

#include "car/vehicle_controller.h"
#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "shell/car_adverts.h"
#include "shell/music_player.h"
#include "shell/permission_check.h"
#include "shell/rewarded_ad_timer.h"
#include "shell/scene_loader.h"
#include "shell/take_screenshot.h"
#include "shell/ui_effects.h"

namespace nl {

void RegisterShellModule() {
    // The shell's components play sound; registering twice is harmless.
    ComponentRegistry::Register<SceneLoaderManager>("SceneLoaderManager");
    ComponentRegistry::Register<SceneOpenerButton>("SceneOpenerButton");
    ComponentRegistry::Register<QuitGameButton>("QuitGameButton");
    ComponentRegistry::Register<AlphaFaderClose>("AlphaFaderClose");
    ComponentRegistry::Register<StartAlphaFaderUpdate>("StartAlphaFaderUpdate");
    ComponentRegistry::Register<MusicPlayer>("MusicPlayer");
    ComponentRegistry::Register<TakeScreenshot>("TakeScreenshot");
    ComponentRegistry::Register<CheckPermission>("CheckPermission");
    ComponentRegistry::Register<AskPermissionButton>("AskPermissionButton");
    ComponentRegistry::Register<RewardedAdTimer>("RewardedAdTimer");
    ComponentRegistry::Register<DellBtn>("DellBtn");
    SceneLoaderManager::RegisterScene();
    // F9 works in every scene: each one gets the screenshot taker when it is loaded, unless its
    // content brings one. Installed once, ahead of whatever hook was there.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        auto before = std::move(SceneManager::onSceneLoaded);
        SceneManager::onSceneLoaded = [before](Scene& s) {
            if (before) before(s);
            if (!s.FindComponent<TakeScreenshot>(true))
                s.CreateObject("Screenshot")->AddComponent<TakeScreenshot>();
        };
    }
    VehicleController::upsideDownCheckHeard = HearUpsideDownCheck;
}

}  // namespace nl
