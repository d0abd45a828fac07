#pragma once
// Tilt steering: the car's steer input follows the device's sideways tilt (the accelerometer's x
// along the screen, in g) times the sensitivity. A small dead zone keeps a phone held nearly level
// from steering; the input is held to -1..1.
#include "engine/component.h"

namespace nl {

class SceneObject;

class AccelerometerInputSetter : public Component {
public:
    static float sensitivity;          // s x 1.5 + 0.8 of the stored setting s
    float deadZone = 0.02f;            // g of tilt that steers nothing
    SceneObject* indicator = nullptr;  // optional picture that leans with the steering
    float indicatorAngle = 30;         // degrees it leans at full steering
    float steer = 0;                   // the last value written

    static constexpr float kDefaultSensitivity = 0.8f;
    // The steer input for an accelerometer x reading.
    float SteerFor(float tiltX) const;

    // Fields: "deadZone", "indicator" (object path), "indicatorAngle".
    void Configure(const ComponentData& d) override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace nl
