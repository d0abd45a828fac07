#pragma once
// The race cars' own drivetrain on four wheel colliders: steering limited by speed, automatic gears
// with a throttle cut on upshifts, all-wheel drive from a torque curve, brakes and engine braking,
// air drag and rolling resistance, a simple traction control, dashboard needles and skid effects.
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/wheel_collider.h"
#include "engine/units.h"
#include "race/torque_curve.h"

namespace nl {

class Rigidbody;
class SceneObject;
class WheelSkidEffects;

enum class SpeedType { MPH = 0, KPH = 1 };

class CarEngine : public Component {
public:
    // The race display's factors are one more than the true ones; the race display relies on them.
    static constexpr float kMphFactor = units::kMphPerMps + 1;
    static constexpr float kKphFactor = units::kKmhPerMps + 1;
    static constexpr int kGears = 6;

    float suspensionRange = 0.025f;
    float suspensionDamper = 350;
    float suspensionTarget = 0.5f;
    float suspensionSpringFront = 9250;
    float suspensionSpringRear = 2250;
    float slipfactor = 1;
    Transform* FRWheel = nullptr;
    Transform* FLWheel = nullptr;
    Transform* RRWheel = nullptr;
    Transform* RLWheel = nullptr;
    WheelCollider* wheelCollider_Fr = nullptr;
    WheelCollider* wheelCollider_Fl = nullptr;
    WheelCollider* wheelCollider_Rr = nullptr;
    WheelCollider* wheelCollider_Rl = nullptr;
    WheelSkidEffects* wheelEffects_Fr = nullptr;
    WheelSkidEffects* wheelEffects_Fl = nullptr;
    WheelSkidEffects* wheelEffects_Rr = nullptr;
    WheelSkidEffects* wheelEffects_Rl = nullptr;
    int maximumTurn = 30;
    int minimumTurn = 12;
    bool tractionControl = false;
    float tractionControlStep = 0.05f;
    float tractionControlSlip = 0.3f;
    TorqueCurve engineTorqueCurve;
    float transmissionEfficiency = 0.7f;
    std::vector<float> gearRatios{2.3f, 1.78f, 1.3f, 1.0f, 0.74f, 0.5f};
    float autoRPMChangeUp = 4500;
    float autoRPMChangeDown = 2000;
    float diffRatio = 3.42f;
    float frontalArea = 2;
    float sideAreaMultiplier = 3;
    float coefDrag = 0.25f;
    float coefRollingResistance = 0.01f;
    float coefEngineBraking = 0.54f;
    float brakeTorque = 1000;
    Transform* SpeedNeedle = nullptr;
    Transform* RpmNeedle = nullptr;
    Vec2 SpeedNeedleRotateRange;
    Vec2 RpmNeedleRotateRange;
    float NeedleSmoothing = 1;
    Transform* steeringWheel = nullptr;
    SceneObject* brakeEffects = nullptr;
    SceneObject* reverseEffect = nullptr;
    int interiorActive = 0;
    SpeedType speedType = SpeedType::KPH;
    Transform* centerOfMass = nullptr;
    float topSpeed = 180;
    bool start = true;
    bool isPlayer = false;
    bool canDrive = false;

    // Running state.
    float BrakeInput = 0;
    float Revs = 0;
    float controllerThrottle = 0;
    float throttle = 0;
    float steer = 0;
    float gearChange = 0;
    float rpm = 1000;
    int currentGear = 0;
    float tractionScale = 1;
    bool isSlipping = false;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    float sidewaysStiffnessOverride = -1;
    float wheelRadius = 0.4f;
    float skidSmokePerSecond = 0.05f;
    bool speedTypeMPH = false;
    Vec3 SpeedEulers, RpmdEulers;
    std::array<Transform*, 4> wheelMeshes{};
    std::array<WheelCollider*, 4> wheelColliers{};
    std::array<WheelSkidEffects*, 4> wheelEffects{};
    WheelFrictionCurve forwardCurve, sidewaysCurve, brakeCurve;
    float cachedForwardsStiffness = 1;

    // Speed readings, from the rigid body's velocity.
    float CurrentSpeed() const;
    float GetCurrentMPH() const;
    float GetCurrentKPH() const;
    float GetCurrentMPS() const;
    float GetCurrentRPM() const;
    static float Convert_Miles_Per_Hour_To_Meters_Per_Second(float v) { return v * units::kMpsPerMph; }
    static float Convert_Meters_Per_Second_To_Miles_Per_Hour(float v) { return v * units::kMphPerMps; }

    // Per-step driver input; the handbrake is not used.
    void GetInput(float steering, float accel, float footbrake, float handbrake);
    void SetSidewaysStiffnessOverride(float value) { sidewaysStiffnessOverride = value; }
    void CapSpeed() { speedTypeMPH = speedType == SpeedType::MPH; }
    Rigidbody* body() const { return rb_; }

    // Largest steering angle at a speed (CurrentSpeed units): player cars steer less when fast.
    static float SteerLimit(int maximumTurn, float currentSpeed, bool isPlayer);
    // Brake torque of one wheel for the forward velocity relZ (m/s), the effective throttle and revs.
    static float BrakeTorqueFor(float relZ, float throttle, float rpm, float coefEngineBraking,
                                float brakeTorque);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;

private:
    float GearRatio() const;  // of the current gear, kept within the table
    int GearCount() const;    // gears in use: the configured ratios, at most kGears
    void UpdateFriction(const Vec3& relVel);
    void ApplyResistance(const Vec3& relVel);
    void ApplyMotorTorque();
    void ApplyBrakeTorque(const Vec3& relVel);
    void UpdateRevs();
    void UpdateGear();
    void MoveNeedles();
    Rigidbody* rb_ = nullptr;
    std::array<Quat, 4> wheelMeshRotations_{};
};

// Feeds a CarEngine from the input axes "Horizontal", "Vertical" (throttle and foot brake) and "Jump".
class CarControl : public Component {
public:
    CarEngine* car = nullptr;
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace nl
