/*
 * Sets the brake material to 0.7 and the flares on while pressed, and both off on release, without
 * touching the car's inputs.
 */
#include "controls/touch/brake_light_button.h"

#include "car/car_hub.h"
#include "controls/touch/touch_button.h"

namespace nl {

void BrakeButtonForLight::Awake() {
    touch::ListenToPress(*this, [this](bool down) { Press(down); });
}

void BrakeButtonForLight::Press(bool down) {
    CarHub::SetBrakeMaterial(down ? 0.7f : 0.0f);
    CarHub::SetActiveLensFlares(down);
}

}  // namespace nl
