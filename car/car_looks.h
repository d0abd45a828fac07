#pragma once
// What the stance does to a car on screen: the wheels' camber and the body's ride height. Added to a
// car's root by CarHub::SetSuspension; the wheel colliders and the handling are left alone.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;

class CarStance : public Component {
public:
    float camber = 0;      // degrees, wheel tops towards the car's centre
    float bodyOffset = 0;  // metres the body sits above its stock height (negative: lower)
    // Puts camber and offset on the car's wheels, body shell, parts mount and lamps.
    void Apply(float camberDegrees, float offset);

private:
    bool based_ = false;
    Vec3 shellBase_{}, partsBase_{}, lightsBase_{};
};

// How much a wheel mount's rim and tyre are scaled so the wheel meshes (built at a 0.34 m radius)
// fill the car's own wheel.
float WheelMeshScale(SceneObject* mount);

// What is fitted on a car as it stands, for the log: rim, tyre, hood and spoiler by part ID, and the
// stance ("rim \"050\", tyre \"030\", hood none, spoiler \"010\", camber 0.00, ride height +0.000 m").
std::string FittedLooksText(SceneObject* car);

// The rotation that leans a wheel at local x `side` (negative: the car's left) by `camber` degrees,
// tops in, about the axis `forward`.
Quat CamberRotation(float camber, float side, const Vec3& forward);

}  // namespace nl
