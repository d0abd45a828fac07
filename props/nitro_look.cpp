/*
 * Builds a boost's flame and camera blur, leaves both switched off and keeps pointers to them in
 * CarHub, so that Show can toggle them without being given the car or the camera. Until SetUp has
 * run with a car, Show has no flame to light. NitroGauge does not use those pointers: Take finds
 * its widgets, then Show redraws them from the controller's nosAmount, sharing the kMinNos
 * threshold with CanStart.
 */
#include "props/nitro_look.h"

#include "car/car_camera.h"
#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

namespace nitro_look {

void SetUp(Scene& scene, SceneObject* car, CarCamera* camera) {
    if (!car) return;
    // The flame: short, fast and bright, from the pipe backwards, riding with the car.
    SceneObject* pipe = car->FindChild("Exhaust");
    SceneObject* flame = scene.CreateObject("NosFlame", pipe ? pipe : car);
    auto* ps = flame->AddComponent<ParticleSystem>();
    // At 240 a second, each living 0.18 s, about 43 particles are alive at once, well under the
    // cap of 120.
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
    CarHub::nosLightEffectParent = flame;
    // The blur on the camera that draws the chase view.
    if (camera)
        if (auto* cam = camera->gameObject->GetComponentInChildren<Camera>(true)) {
            auto* blur = cam->gameObject->GetComponent<MotionBlurEffect>();
            // A blur already on the camera is reused, not stacked.
            if (!blur) blur = cam->gameObject->AddComponent<MotionBlurEffect>();
            blur->amount = 0.35f;
            blur->SetEnabled(false);
            CarHub::motionBlurEffect = blur;
        }
}

bool IsSetUp() { return CarHub::nosLightEffectParent != nullptr; }

// Both limits are exclusive: exactly 10 in the tank starts nothing, and the gauge shows empty
// there too.
bool CanStart(const VehicleController& c) { return c.nosAmount > kMinNos && c.gasInput > kMinGas; }

void Show(bool on) {
    if (CarHub::nosLightEffectParent) CarHub::nosLightEffectParent->SetActive(on);
    if (CarHub::motionBlurEffect) CarHub::motionBlurEffect->SetEnabled(on);
}

}  // namespace nitro_look

void NitroGauge::Take(SceneObject* root) {
    if (!root) return;
    if (SceneObject* f = root->FindChild("Fill")) fill = f->GetComponent<UiSprite>();
    if (SceneObject* l = root->FindChild("Label")) label = l->GetComponent<UiLabel>();
    // -1 matches neither state, so the next Show writes the text to the newly taken label.
    shownEmpty_ = -1;
}

void NitroGauge::Show(const VehicleController& c, float tank) {
    // A tank of 0 gives an empty bar instead of a division by zero; 30 left of 120 gives 0.25.
    const float share = tank > 0 ? mathf::Clamp01(c.nosAmount / tank) : 0;
    const bool empty = c.nosAmount <= nitro_look::kMinNos;  // too little to start a boost
    if (fill) {
        fill->fillAmount = share;
        fill->color = empty ? Color{0.9f, 0.2f, 0.15f, 1} : Color{0.35f, 0.7f, 1, 1};
    }
    if (label && shownEmpty_ != static_cast<int>(empty)) {
        shownEmpty_ = empty;
        ShowTextOf(label, empty ? TextId("hud.nitroEmpty") : TextId("hud.nitro"));
    }
}

}  // namespace nl
