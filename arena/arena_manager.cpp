/*
 * Runs the arena scene from wake-up to the end of each frame. Awake creates the car, then looks up
 * the exhaust, the road reset and the HUD labels, which later steps use through pointers that may
 * be null. Update handles the pause, camera and driving keys, and LateUpdate brings the exhaust,
 * nitro gauge and HUD up to the car's state. The car, its controller and its camera are reached
 * through TheManager's statics, so they are checked before use.
 */
#include "arena/arena_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "car/car_camera.h"
#include "car/car_collision.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "props/road_reset.h"
#include "shell/scene_loader.h"

namespace nl {

void ArenaManager::Configure(const ComponentData& d) {
    // An absent key leaves the pointer as it was; with carPosition null, Awake skips creating a
    // car.
    if (d.Has("carPosition")) carPosition = d.Object("carPosition");
    if (d.Has("hud")) hud = d.Object("hud");
    d.Read("readInput", readInput);
    d.Read("exhaustIdleRate", exhaustIdleRate);
    d.Read("exhaustFullRate", exhaustFullRate);
}

void ArenaManager::Awake() {
    scene().controller = this;
    RegisterOperation("TogglePause", [this](const std::string&) { TogglePause(); });
    RegisterOperation("BackToGarage",
                      [](const std::string&) { SceneLoaderManager::OpenThroughLoader("MainGarage"); });
    RegisterOperation("ResetCar", [this](const std::string&) { ResetCar(); });
    // Leaving for the garage from the pause does not unpause here, and the time scale is a static
    // that outlives this object, so each start sets it back to 1.
    Time::timeScale = 1;
    TheManager::menu = false;
    // Until the garage runs first, a fresh profile gets its starting car here.
    EnsureStartingCar();
    StartSound();
    if (carPosition) TheManager::CreateCarForGamePlay(&carPosition->transform);
    if (SceneObject* car = TheManager::carObject) {
        TheManager::EnableCarSounds(true);
        // Night: the head lamps glow along with the head light itself.
        if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(true);
        if (SceneObject* pipe = car->FindChild("Exhaust")) exhaust = pipe->GetComponent<ParticleSystem>();
        roadReset = car->GetComponent<RoadReset>();
        if (!roadReset) roadReset = car->AddComponent<RoadReset>();
        roadReset->roadAt = arena::RoadAt;
        // The view starts again behind the car, as a slow car would not swing it round.
        roadReset->onReset = [] {
            if (CarCamera* cam = TheManager::carCamera) cam->ChangeMode(cam->mode);
        };
        roadReset->readKey = readInput;
    }
    if (hud) {
        auto label = [this](const char* path) {
            SceneObject* o = hud->FindChild(path);
            return o ? o->GetComponent<UiLabel>() : nullptr;
        };
        speedLabel = label("Speedometer/Speed");
        unitLabel = label("Speedometer/Unit");
        gearLabel = label("Speedometer/Gear");
        cameraLabel = label("Help/Camera");
        pausePanel = hud->FindChild("Pause");
        if (pausePanel) pausePanel->SetActive(false);
    }
    // Uses the car, its camera and the HUD root, so it follows the creation of the car.
    SetUpNitro();
    UpdateHud();
}

void ArenaManager::Update() {
    if (!readInput || !TheManager::carController) return;
    const bool pauseKey = Input::GetKeyDown(kPauseKey);
    // Toggling before the check below means a pausing press stops driver input in this same frame,
    // and a resuming press lets it through at once.
    if (pauseKey) TogglePause();
    if (paused) {
        // From the pause, G (or the controller's back) returns to the garage; Escape, which is the
        // pause key and a back key at once, only pauses.
        if (!pauseKey && (Input::GetKeyDown("g") || Input::GetKeyDown(kBackKey)))
            SceneLoaderManager::OpenThroughLoader("MainGarage");
        return;
    }
    if (Input::GetKeyDown(kCameraKey)) CycleCamera();
    ReadDriverInput();
}

void ArenaManager::TogglePause() {
    paused = !paused;
    // Resuming sets 1, whatever the scale was before the pause.
    Time::timeScale = paused ? 0.0f : 1.0f;
    PauseSound(paused);
    if (pausePanel) pausePanel->SetActive(paused);
    UpdateHud();
}

void ArenaManager::ResetCar() {
    if (roadReset) roadReset->ResetToRoad();
    // Guarded because TogglePause flips the state: a reset while driving would otherwise pause the
    // game.
    if (paused) TogglePause();
}

// Does not look at readInput, so the HUD and exhaust still follow the car when a tool drives it.
void ArenaManager::LateUpdate() {
    UpdateExhaust();
    UpdateNitroGauge();
    UpdateHud();
}

void ArenaManager::ReportTelemetry(Telemetry& row) {
    VehicleController* c = TheManager::carController;
    if (!c || !TheManager::carObject) return;
    const Vec3 p = TheManager::carObject->transform.position();
    row.Add("x", p.x);
    row.Add("y", p.y);
    row.Add("z", p.z);
    row.Add("speed_kmh", c->speed, 2);
    // Unlike the HUD's text, forward gears are logged from 0: first gear gives 0 and reverse gives
    // -1.
    row.Add("gear", c->direction == -1 ? -1 : c->currentGear);
    row.Add("rpm", c->engineRPM, 0);
    row.Add("handbrake", c->handbrakeInput, 2);
    row.Add("nitro", c->nosAmount, 1);
    row.Add("camera", TheManager::carCamera ? TheManager::carCamera->mode : -1);
    row.Add("paused", paused ? 1 : 0);
}

}  // namespace nl
