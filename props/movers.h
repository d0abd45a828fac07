#pragma once
// Props in motion: sliding platforms and swinging hammers (endless ping-pong tweens), spinning rigid
// bodies and transforms, and a short-lived blast sphere.
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Rigidbody;

// Slides between its local position and that plus moveDistance, movingTime * 1.5 s each way.
class PlatformMover : public Component {
public:
    Vec3 moveDistance;
    float movingTime = 2;
    void Start() override;
    void Configure(const ComponentData& d) override;
};

// Swings to rotateZ degrees about z and back, 3 s each way.
class HammerMover : public Component {
public:
    float rotateZ = 45;
    void Start() override;
    void Configure(const ComponentData& d) override;
};

// Spins a rigid body by 0.7 * velocity degrees per second, moving it the physics way so what stands
// on it is carried along.
class RigidbodyRotator : public Component {
public:
    Rigidbody* rb = nullptr;
    Vec3 velocity;  // degrees per second, before the 0.7 factor
    Quat dr;        // last step's increment
    void Awake() override;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Spins a transform after every frame. Local spins run on unscaled time (they keep turning while the
// game is paused); world spins on scaled time unless useUnscaledTime.
class RotateSceneObject : public Component {
public:
    Vec3 rot_speed;  // degrees per second
    bool local = false;
    bool useUnscaledTime = false;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Turns speed degrees about its own x axis every physics step.
class BasicTurner : public Component {
public:
    float speed = 1;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Removes its object half a second after its first frame.
class bomsphere : public Component {
public:
    void Update() override;

private:
    bool scheduled_ = false;
};

}  // namespace nl
