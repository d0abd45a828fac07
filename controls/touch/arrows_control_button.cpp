/*
 * Ramps the shared right and left inputs and writes their difference to the car as steering. Each
 * button moves just the side it is configured for, yet both write the joint value, so two arrows
 * held to the full cancel out.
 */
#include "controls/touch/arrows_control_button.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"
#include "engine/time.h"

namespace nl {

float ArrowsControlButton::sensitivity = ArrowsControlButton::kDefaultSensitivity;
float ArrowsControlButton::rightInput = 0;
float ArrowsControlButton::leftInput = 0;

float ArrowsControlButton::SpeedFactor(float kmh) {
    // Reversing counts like driving forwards, and standing still skips the division. At 160 km/h
    // the factor is 0.5; from 200 km/h it stays at 0.4.
    kmh = std::fabs(kmh);
    return kmh > 0 ? mathf::Clamp(80.0f / kmh, 0.4f, 1.0f) : 1.0f;
}

void ArrowsControlButton::Configure(const ComponentData& d) {
    d.Read("right", right);
    d.Read("left", left);
    d.Read("gravity", gravity);
}

void ArrowsControlButton::Awake() {
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void ArrowsControlButton::Press(bool down) {
    if (right) rpressing = down;
    if (left) lpressing = down;
}

void ArrowsControlButton::Update() {
    VehicleController* c = touch::Car();
    const float dt = Time::deltaTime;
    const float rise = dt * sensitivity * SpeedFactor(c ? c->speed : 0);
    // With sensitivity 2 at 160 km/h, a 0.02 s frame adds 0.02 when held; a free arrow loses 0.036
    // at gravity 1.8.
    if (right) rightInput = mathf::Clamp01(rightInput + (rpressing ? rise : -dt * gravity));
    if (left) leftInput = mathf::Clamp01(leftInput + (lpressing ? rise : -dt * gravity));
    if (c) c->steerInput = Steer();
}

void ArrowsControlButton::OnDisable() {
    rpressing = lpressing = false;
    // The inputs are static and outlive this button, so it clears its own side.
    if (right) rightInput = 0;
    if (left) leftInput = 0;
}

}  // namespace nl
