/*
 * Links the lever to the handbrake input and the drift mode, with Press handling both edges and
 * OnDisable letting go of a lever that is hidden while held.
 */
#include "controls/touch/hand_brake_button.h"

#include "car/vehicle_controller.h"
#include "controls/controls_hub.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"

namespace nl {

void HandBrakeButton::Configure(const ComponentData& d) {
    if (d.Has("handBrakeSpritePivot")) handBrakeSpritePivot = d.Object("handBrakeSpritePivot");
}

void HandBrakeButton::Awake() {
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void HandBrakeButton::Press(bool down) {
    held = down;
    VehicleController* c = touch::Car();
    const bool drifting = c && c->driftingNow;
    // A press always qualifies here, a release only when the car is not drifting; without a car,
    // drifting counts as false, so release clears the mode.
    if (!ControlsHub::driftExtremeMode && (down || !drifting)) {
        ControlsHub::driftMode = down;
        ControlsHub::ApplyTyreBehaviour();
    }
    if (c) c->handbrakeInput = down ? 1.0f : 0.0f;
    touch::TurnPicture(handBrakeSpritePivot, {0, 0, down ? kPulledAngle : 0.0f});
}

void HandBrakeButton::OnDisable() {
    // Press(false) begins a tween back to rest, so the reset must follow to stop it.
    if (held) Press(false);
    touch::ResetPicture(handBrakeSpritePivot);
}

}  // namespace nl
