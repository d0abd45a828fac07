/*
 * Integrates a pedal input over time: Press sets only the direction of change, and Update moves
 * the input and hands it to the car.
 */
#include "controls/touch/gas_button.h"

#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"
#include "engine/time.h"

namespace nl {

bool GasButton::pressed = false;

void GasButton::Configure(const ComponentData& d) {
    if (d.Has("gasSpritePivot")) gasSpritePivot = d.Object("gasSpritePivot");
}

void GasButton::Awake() {
    // The flag is static, so a value left by an earlier pedal would otherwise carry over.
    pressed = false;
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void GasButton::Press(bool down) {
    direction = down ? kRise : kFall;
    touch::TurnPicture(gasSpritePivot, {down ? kPressedAngle : 0.0f, 0, 0});
    pressed = down;
}

void GasButton::Update() {
    // A held 0.02 s frame adds 0.16; a free one takes away 0.2, stopping at 0.
    input = mathf::Clamp01(input + Time::deltaTime * direction);
    if (VehicleController* c = touch::Car()) c->gasInput = input;
    if (pressed) CarHub::SetActiveLensFlares(false);
}

void GasButton::OnDisable() {
    // Hidden while held: the touch's release never arrives, so let go here.
    const bool held = pressed || input > 0;
    // The held state is taken before these fields are cleared. It includes a released pedal still
    // falling, whose last input would otherwise stay on the car; an idle pedal leaves the gas
    // alone.
    pressed = false;
    direction = kFall;
    input = 0;
    touch::ResetPicture(gasSpritePivot);
    if (VehicleController* c = touch::Car(); c && held) c->gasInput = 0;
}

}  // namespace nl
