#pragma once
// The race cameras: the opening dolly that glides up to the grid and hands over to the race, the
// in-car driver camera, and the chase and trackside cameras the player cycles through.
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Camera;
class CarEngine;
class UiManager;

class StartingGridDollyCam : public Component {
public:
    Transform* target = nullptr;
    UiManager* camManager = nullptr;
    float speed = 4;  // m/s
    float stopDistance = 3;
    float lookDistance = 10;
    bool lookAtTarget = false;
    Vec3 targetOffSet;  // in the target's axes
    Vec3 resetPosition;
    Quat resetRotation;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

class DriverCam : public Component {
public:
    CarEngine* car = nullptr;
    Transform* target = nullptr;
    float rotationalDamping = 15;
    float virtualSensitivy = 1;
    Camera* cam = nullptr;
    float defaultFOV = 60;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Follows a car from behind and above, or watches it from where it stands (trackside).
class RaceChaseCam : public Component {
public:
    Transform* target = nullptr;
    float distance = 7;
    float height = 2.6f;
    float damping = 6;  // follow rate per second
    bool trackside = false;

    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
