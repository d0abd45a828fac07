// The arena's nitro feedback: the shared nitro look (props/nitro_look.h) on the arena's car and its
// gauge on the HUD. The nitro key plays the NOS button's part: pressed with gas on and enough in the
// tank, it lights the flame and the blur; the controller puts them out when the boost ends.
#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "props/nitro_look.h"

namespace nl {

void ArenaManager::SetUpNitro() {
    if (!TheManager::carObject) return;
    nitro_look::SetUp(scene(), TheManager::carObject, TheManager::carCamera);
    if (hud) nitroGauge.Take(hud->FindChild("Nitro"));
}

void ArenaManager::PressNitro(bool held) {
    VehicleController* c = TheManager::carController;
    if (!c) return;
    c->boostInput = held ? VehicleController::kNosBoost : VehicleController::kNoBoost;
    const bool start = held && !nitroHeld_ && nitro_look::CanStart(*c);
    nitroHeld_ = held && (nitroHeld_ || start);
    if (start) nitro_look::Show(true);
}

void ArenaManager::UpdateNitroGauge() {
    if (const VehicleController* c = TheManager::carController) nitroGauge.Show(*c, TheManager::maxNosTank);
}

}  // namespace nl
