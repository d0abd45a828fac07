// The arena's driving feedback: HUD texts, the camera key and the exhaust puffs.
#include <cmath>

#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_widgets.h"
#include "engine/units.h"
#include "hub/the_manager.h"

namespace nl {

namespace arena {

// Forward gears count from 0 in the controller, so currentGear 0 shows "1"; a direction of -1
// gives "R" whatever the gear.
std::string GearText(int currentGear, int direction) {
    return direction == -1 ? "R" : std::to_string(currentGear + 1);
}

const char* CameraModeName(int mode) {
    static const char* const names[VehicleCamera::kModeCount] = {
        "CHASE", "FIRST PERSON", "WHEEL", "FIXED", "CINEMATIC", "TOP", "ORBIT"};
    // An out-of-range mode gives an empty string rather than null, since UpdateHud appends the
    // result to a std::string.
    return mode >= 0 && mode < VehicleCamera::kModeCount ? names[mode] : "";
}

}  // namespace arena

void ArenaManager::CycleCamera() {
    // No wrap is done here: from the last mode, ChangeMode is handed kModeCount.
    if (auto* cam = TheManager::carCamera) cam->ChangeMode(cam->mode + 1);
    UpdateHud();
}

void ArenaManager::UpdateHud() {
    const VehicleController* c = TheManager::carController;
    if (speedLabel) speedLabel->text = units::SpeedText(c ? c->roadSpeed : 0, TheManager::mileMultiplier);
    if (unitLabel)
        unitLabel->text = TheManager::currentSpeedUnit.empty() ? "KPH" : TheManager::currentSpeedUnit;
    // Without a car the speed reads as 0, but the gear label keeps its last text.
    if (gearLabel && c) gearLabel->text = arena::GearText(c->currentGear, c->direction);
    // The pause help takes over the camera label, so TogglePause calls this again to bring the
    // mode name back.
    if (cameraLabel && paused)
        cameraLabel->text = "PAUSED  (Esc to drive on, G for the garage)";
    else if (cameraLabel && TheManager::carCamera)
        cameraLabel->text = std::string("CAMERA  ") + arena::CameraModeName(TheManager::carCamera->mode);
}

void ArenaManager::UpdateExhaust() {
    const VehicleController* c = TheManager::carController;
    if (!exhaust || !c) return;
    const float gas = c->engineRunning ? mathf::Clamp01(c->gasInput) : 0.0f;
    // With the default rates, half gas gives 6 + 0.5 * 64 = 38 puffs a second; a stopped engine
    // gives none.
    exhaust->emissionRate = c->engineRunning ? mathf::Lerp(exhaustIdleRate, exhaustFullRate, gas) : 0.0f;
    exhaust->startSpeed = mathf::Lerp(exhaustIdleSpeed, exhaustFullSpeed, gas);
}

}  // namespace nl
