// The arena's nitro feedback: a flame at the exhaust and motion blur while it boosts, and the gauge
// on the HUD with its empty state. The nitro key plays the NOS button's part: pressed with gas on and
// enough in the tank, it lights the flame and the blur; the controller puts them out when the boost
// ends.
#include "arena/arena_manager.h"
#include "car/car_camera.h"
#include "car/vehicle_controller.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"

namespace nl {

void ArenaManager::SetUpNitro() {
    SceneObject* car = TheManager::carObject;
    if (!car) return;
    // The flame: short, fast and bright, from the pipe backwards, riding with the car.
    SceneObject* pipe = car->FindChild("Exhaust");
    SceneObject* flame = scene().CreateObject("NosFlame", pipe ? pipe : car);
    auto* ps = flame->AddComponent<ParticleSystem>();
    ps->emissionRate = 240;
    ps->startLifetime = 0.18f;
    ps->startSpeed = 8;
    ps->startSize = 0.4f;
    ps->endSize = 0.1f;
    ps->startColor = {0.55f, 0.75f, 1, 0.9f};
    ps->gravity = {};
    ps->spread = 0.08f;
    ps->worldSpace = false;
    ps->playOnAwake = true;
    ps->maxParticles = 120;
    ps->material = Material::Load("Misc/NosFlame");
    flame->SetActive(false);
    TheManager::nosLightEffectParent = flame;
    // The blur on the camera that draws the chase view.
    if (CarCamera* follow = TheManager::carCamera)
        if (auto* cam = follow->gameObject->GetComponentInChildren<Camera>(true)) {
            auto* blur = cam->gameObject->GetComponent<MotionBlurEffect>();
            if (!blur) blur = cam->gameObject->AddComponent<MotionBlurEffect>();
            blur->amount = 0.35f;
            blur->SetEnabled(false);
            TheManager::motionBlurEffect = blur;
        }
    if (hud) {
        if (SceneObject* fill = hud->FindChild("Nitro/Fill")) nitroFill = fill->GetComponent<UiSprite>();
        if (SceneObject* label = hud->FindChild("Nitro/Label")) nitroLabel = label->GetComponent<UiLabel>();
    }
}

void ArenaManager::PressNitro(bool held) {
    VehicleController* c = TheManager::carController;
    if (!c) return;
    c->boostInput = held ? VehicleController::kNosBoost : VehicleController::kNoBoost;
    const bool start = held && !nitroHeld_ && c->nosAmount > 10 && c->gasInput > 0.5f;
    nitroHeld_ = held && (nitroHeld_ || start);
    if (!start) return;
    if (TheManager::nosLightEffectParent) TheManager::nosLightEffectParent->SetActive(true);
    if (TheManager::motionBlurEffect) TheManager::motionBlurEffect->SetEnabled(true);
}

void ArenaManager::UpdateNitroGauge() {
    const VehicleController* c = TheManager::carController;
    if (!c) return;
    const float share =
        TheManager::maxNosTank > 0 ? mathf::Clamp01(c->nosAmount / TheManager::maxNosTank) : 0;
    const bool empty = c->nosAmount <= 10;  // too little to start a boost
    if (nitroFill) {
        nitroFill->fillAmount = share;
        nitroFill->color = empty ? Color{0.9f, 0.2f, 0.15f, 1} : Color{0.35f, 0.7f, 1, 1};
    }
    if (nitroLabel) nitroLabel->text = empty ? "NITRO EMPTY" : "NITRO";
}

}  // namespace nl
