/*
 * Turns the accelerometer's x reading into a steer value each frame, writes it to the car when
 * there is one, and leans the optional indicator by the same value.
 */
#include "controls/touch/accelerometer_input_setter.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/scene_object.h"

namespace nl {

float AccelerometerInputSetter::sensitivity = AccelerometerInputSetter::kDefaultSensitivity;

void AccelerometerInputSetter::Configure(const ComponentData& d) {
    d.Read("deadZone", deadZone);
    if (d.Has("indicator")) indicator = d.Object("indicator");
    d.Read("indicatorAngle", indicatorAngle);
}

float AccelerometerInputSetter::SteerFor(float tiltX) const {
    // A reading that is not finite would pass through the clamp or the dead zone test, so it
    // steers nothing. At sensitivity 0.8 a tilt of 0.5 gives 0.4, and 2 gives 1.
    if (!std::isfinite(tiltX) || std::fabs(tiltX) < deadZone) return 0;
    return mathf::Clamp(tiltX * sensitivity, -1, 1);
}

void AccelerometerInputSetter::Update() {
    steer = SteerFor(Input::acceleration().x);
    if (VehicleController* c = touch::Car()) c->steerInput = steer;
    // The minus sign turns the picture opposite to the z axis: steer 0.4 with 30 degrees gives
    // -12.
    if (indicator) indicator->transform.SetLocalEulerAngles({0, 0, -steer * indicatorAngle});
}

void AccelerometerInputSetter::OnDisable() { steer = 0; }

}  // namespace nl
