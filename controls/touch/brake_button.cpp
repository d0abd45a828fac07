/*
 * Passes a press of the pedal on to the car's brake input, the brake lamps, the lens flares and
 * the pedal picture, all through Press.
 */
#include "controls/touch/brake_button.h"

#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "controls/touch/gas_button.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"

namespace nl {

void BrakeButton::Configure(const ComponentData& d) {
    if (d.Has("brakeSpritePivot")) brakeSpritePivot = d.Object("brakeSpritePivot");
}

void BrakeButton::Awake() {
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void BrakeButton::Press(bool down) {
    held = down;
    if (VehicleController* c = touch::Car()) c->brakeInput = down ? 1.0f : 0.0f;
    // Release goes back to the hub's default glow, which need not be dark.
    CarHub::SetBrakeMaterial(down ? 1.0f : CarHub::brakeLightsOnDefaultEmmision);
    CarHub::SetActiveLensFlares(down);
    touch::TurnPicture(brakeSpritePivot, {down ? GasButton::kPressedAngle : 0.0f, 0, 0});
}

void BrakeButton::OnDisable() {
    // The held test keeps an idle pedal from clearing a brake input set elsewhere. Press(false)
    // starts a tween, so the picture is reset after it, which stops that tween.
    if (held) Press(false);
    touch::ResetPicture(brakeSpritePivot);
}

}  // namespace nl
