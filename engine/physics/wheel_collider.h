#pragma once
// A ray-cast wheel on a rigidbody: suspension spring and damper, slip-based tyre friction from two
// friction curves, motor and brake torque, steering. Forces go to the attached rigidbody each physics
// step. Its model is described in docs/WHEEL.md.
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Collider;
class Rigidbody;

// Tyre force factor by slip: rises to the extremum, falls to the asymptote, flat beyond.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    // Force factor at a slip (sign kept), stiffness applied.
    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;  // 0 fully extended .. 1 fully compressed rest point
};

struct WheelHit {
    Collider* collider = nullptr;
    Vec3 point, normal;
    Vec3 forwardDir, sidewaysDir;
    float force = 0;  // suspension force
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

class WheelCollider : public Component {
public:
    Vec3 center;  // suspension top, in the local space of the object
    float radius = 0.35f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    float mass = 20;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque = 0;  // N·m
    float brakeTorque = 0;  // N·m, always against the spin
    float steerAngle = 0;   // degrees about the object's up axis

    float rpm() const;
    bool isGrounded() const;
    // False when the wheel does not touch the ground.
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre and rotation (steer and spin) in world space, for the visual wheel.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    float sprungMass() const;
    // Sub-steps: below speedThreshold m/s the wheel integrates stepsBelow times a step, above it stepsAbove.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    Rigidbody* attachedRigidbody() const;
    void Configure(const ComponentData& d) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The wheel's own motion from one step to the next (suspension, spin, ground contact): what puts a
    // car's wheels back exactly as they were (a replay from a run's start).
    struct Motion {
        bool grounded = false;
        WheelHit hit;
        float extension = 0, omega = 0, spinDegrees = 0;
    };
    Motion motion() const;
    void SetMotion(const Motion& m);

    struct State;
    WheelCollider();
    ~WheelCollider() override;
    State& state() const { return *state_; }

private:
    State* state_;
};

}  // namespace nl
