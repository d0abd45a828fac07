/*
 * Sets the boost input for as long as the button is held and, separately, starts the boost's
 * visual state in the hub. The input follows each press, while the visuals also need a car with
 * enough NOS and gas at that moment. Release ends both.
 */
#include "controls/touch/nos_button.h"

#include "car/car_camera.h"
#include "car/vehicle_controller.h"
#include "controls/controls_hub.h"
#include "controls/touch/touch_button.h"
#include "controls/vehicle_camera.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"

namespace nl {

bool NOSButton::pressed = false;

namespace {
// The driving camera: the vehicle camera's own, else the scene's main camera.
Camera* DrivingCamera() {
    // The cast gives null for an unset camera or one of another type, and the main camera then
    // serves.
    if (auto* vc = dynamic_cast<VehicleCamera*>(ControlsHub::carCamera); vc && vc->cam) return vc->cam;
    return Camera::main();
}
void ShowBoostEffects(bool on) {
    if (ControlsHub::useBlurEffect && ControlsHub::motionBlurEffect)
        ControlsHub::motionBlurEffect->SetEnabled(on);
    if (ControlsHub::nosLightEffectParent) ControlsHub::nosLightEffectParent->SetActive(on);
}
}  // namespace

void NOSButton::Awake() {
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void NOSButton::Press(bool down) {
    pressed = down;
    VehicleController* c = touch::Car();
    if (c) c->boostInput = down ? kBoostInput : 1.0f;
    // Release clears the visuals without testing NOS or gas, since either may have run low during
    // the boost.
    if (!down) {
        ControlsHub::boosting = false;
        ShowBoostEffects(false);
        return;
    }
    // Both limits are exclusive: exactly 10 NOS or 0.5 gas starts no visuals, though the boost
    // input above is already set.
    if (!c || c->nosAmount <= kMinNos || c->gasInput <= kMinGas) return;
    ControlsHub::boosting = true;
    if (Camera* cam = DrivingCamera()) ControlsHub::lastFov = cam->fieldOfView;
    ShowBoostEffects(true);
}

void NOSButton::OnDisable() {
    // A hidden button gets no release, so it is played here.
    if (pressed) Press(false);
}

}  // namespace nl
