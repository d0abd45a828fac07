/*
 * Turns driver input into forces on four wheel colliders, one physics step at a time. GetInput
 * stores the pedal, steers the front pair and updates meshes, lamps and skid effects; FixedUpdate
 * blends the pedal into throttle and, while start is set, runs friction, resistance, motor,
 * brakes, revs and gears in that order. Revs and gear come last, so the torques of a step use the
 * values left by the step before. Start fills the wheel arrays from the configured pointers; until
 * then the wheel loops find only nulls and skip them.
 */
#include "race/car_engine.h"

#include <cmath>
#include <string>

#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/json_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "race/wheel_skid_effects.h"

namespace nl {

namespace {

WheelFrictionCurve Curve(float exSlip, float exValue, float asSlip, float asValue, float stiffness) {
    WheelFrictionCurve c;
    c.extremumSlip = exSlip;
    c.extremumValue = exValue;
    c.asymptoteSlip = asSlip;
    c.asymptoteValue = asValue;
    c.stiffness = stiffness;
    return c;
}

// When Object gives null the result is nullptr without a report, which is why the wheel code tests
// its pointers; an object lacking the component is reported through Fail.
template <class T>
T* ComponentAt(const ComponentData& d, const char* field) {
    SceneObject* o = d.Object(field);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) d.Fail(field, "an object with the right component");
    return c;
}

Transform* TransformAt(const ComponentData& d, const char* field) {
    SceneObject* o = d.Object(field);
    return o ? &o->transform : nullptr;
}

}  // namespace

// The limit falls as one over the speed: with maximumTurn 30 it is 30 degrees at speed 10 and 15
// at speed 20. The negated comparison also catches NaN (0 / 0), so both infinity and NaN end as
// maximumTurn.
float CarEngine::SteerLimit(int maximumTurn, float currentSpeed, bool isPlayer) {
    float turn = static_cast<float>(maximumTurn) / currentSpeed * 10.0f;  // +inf at a standstill
    if (!(turn <= 30.0f) || !isPlayer) turn = static_cast<float>(maximumTurn);
    return turn;
}

// Brakes only when throttle opposes the motion. Rolling forward at 10 m/s with throttle -1, 3000
// rpm and the default coefficients gives 0.54 * 50 + 1000 = 1027; with throttle 1 it gives 0.
float CarEngine::BrakeTorqueFor(float relZ, float throttle, float rpm, float coefEngineBraking,
                                float brakeTorque) {
    if (std::fabs(relZ) < 0.01f) return 0;
    if (mathf::Sign(relZ) == mathf::Sign(throttle)) return 0;
    // Engine braking grows with engine speed in either direction; a negative brake torque would push.
    return coefEngineBraking * (std::fabs(rpm) / 60.0f) + std::fabs(throttle) * brakeTorque;
}

// Uses the full velocity, so sliding sideways or falling counts and the result is never negative.
// GetCurrentMPS takes only the part along the car's nose and turns negative in reverse.
float CarEngine::CurrentSpeed() const { return rb_ ? rb_->velocity().Magnitude() * kMphFactor : 0; }

float CarEngine::GetCurrentMPS() const { return rb_ ? Vec3::Dot(rb_->velocity(), transform->forward()) : 0; }
float CarEngine::GetCurrentMPH() const { return GetCurrentMPS() * kMphFactor; }
float CarEngine::GetCurrentKPH() const { return GetCurrentMPS() * kKphFactor; }

// With start off, UpdateRevs does not run, so the revs are made up from the pedal: half throttle
// reads 2250.
float CarEngine::GetCurrentRPM() const { return start ? rpm : std::max(controllerThrottle, 0.0f) * 4500.0f; }

void CarEngine::Awake() { rb_ = gameObject->GetComponent<Rigidbody>(); }

void CarEngine::Start() {
    // The order matters: indices 0 and 1 are the front wheels, which steer and get the front
    // spring, 2 and 3 the rear, and index 3 supplies the engine revs.
    wheelMeshes = {FRWheel, FLWheel, RRWheel, RLWheel};
    wheelColliers = {wheelCollider_Fr, wheelCollider_Fl, wheelCollider_Rr, wheelCollider_Rl};
    wheelEffects = {wheelEffects_Fr, wheelEffects_Fl, wheelEffects_Rr, wheelEffects_Rl};
    if (SpeedNeedle) SpeedEulers = SpeedNeedle->localEulerAngles();
    if (RpmNeedle) RpmdEulers = RpmNeedle->localEulerAngles();
    if (brakeEffects) brakeEffects->SetActive(false);
    if (reverseEffect) reverseEffect->SetActive(false);
    tractionScale = 1;
    if (centerOfMass && rb_) rb_->SetCenterOfMass(centerOfMass->localPosition());

    forwardCurve = Curve(0.4f, 1, 0.8f, 0.55f, 1);
    // Must be saved here, because UpdateFriction overwrites forwardCurve.stiffness each step and
    // scales it from this value.
    cachedForwardsStiffness = forwardCurve.stiffness;
    sidewaysCurve = Curve(0.11f, 1, 2.5f, 0.55f, 0.75f);
    brakeCurve = Curve(1.1f, 1.5f, 2, 0.65f, 1);

    for (int k = 0; k < 4; ++k) {
        if (wheelMeshes[k]) wheelMeshRotations_[k] = wheelMeshes[k]->localRotation();
        WheelCollider* w = wheelColliers[k];
        if (!w) continue;
        w->suspensionDistance = suspensionRange;
        w->suspensionSpring.spring = k < 2 ? suspensionSpringFront : suspensionSpringRear;
        w->suspensionSpring.damper = suspensionDamper;
        w->suspensionSpring.targetPosition = suspensionTarget;
        w->mass = 150;
        w->wheelDampingRate = 1.25f;
        w->forceAppPointDistance = 0;
        w->sidewaysFriction = sidewaysCurve;
        w->forwardFriction = forwardCurve;
    }
    speedTypeMPH = speedType == SpeedType::MPH;
}

void CarEngine::GetInput(float steering, float accel, float footbrake, float handbrake) {
    for (int k = 0; k < 4; ++k) {
        if (!wheelMeshes[k] || !wheelColliers[k]) continue;
        Vec3 p;
        Quat q;
        wheelColliers[k]->GetWorldPose(p, q);
        wheelMeshes[k]->SetPositionAndRotation(p, q);
    }
    controllerThrottle = accel;
    // BrakeInput only switches the brake lamps. The braking force comes from a throttle that
    // opposes the motion, in BrakeTorqueFor.
    BrakeInput = mathf::Clamp(-footbrake, 0, 1);

    float turn = SteerLimit(maximumTurn, CurrentSpeed(), isPlayer);
    steer = mathf::Clamp(steering, -1, 1) * turn;
    if (wheelColliers[0]) wheelColliers[0]->steerAngle = steer;
    if (wheelColliers[1]) wheelColliers[1]->steerAngle = steer;

    float wheelRevs = wheelColliers[0] ? wheelColliers[0]->rpm() : 0;
    if (brakeEffects) {
        // Pressing the brake while the wheel already turns backwards changes nothing here, so the
        // lamps keep their state.
        if (BrakeInput == 0)
            brakeEffects->SetActive(false);
        else if (wheelRevs > -0.01f)
            brakeEffects->SetActive(true);
    }
    if (reverseEffect) reverseEffect->SetActive(wheelRevs < 0);

    if (interiorActive == 1 && steeringWheel) {
        Vec3 e = steeringWheel->localEulerAngles();
        // Follows the raw input, not the speed-limited steer angle: full steering with maximumTurn
        // 30 turns the wheel 45 degrees.
        Quat goal = Quat::Euler(e.x, e.y, steering * maximumTurn * 1.5f);
        steeringWheel->SetLocalRotation(
            Quat::Slerp(steeringWheel->localRotation(), goal, Time::deltaTime * 2.5f));
    }

    // At most one wheel starts a skid sound per call, and none while another is playing. The flag
    // is not cleared when a wheel stops its sound below, so another slipping wheel can take over
    // in the next call at the earliest.
    bool anyPlaying = false;
    for (auto* fx : wheelEffects)
        if (fx && fx->skidSoundPlaying()) anyPlaying = true;
    for (int k = 0; k < 4; ++k) {
        WheelSkidEffects* fx = wheelEffects[k];
        WheelHit hit;
        if (!fx || !wheelColliers[k] || !wheelColliers[k]->GetGroundHit(hit)) continue;
        if (std::fabs(hit.forwardSlip) >= slipfactor || std::fabs(hit.sidewaysSlip) >= slipfactor) {
            fx->EmitTyreSmoke();
            if (!anyPlaying) {
                fx->PlaySkidSound();
                anyPlaying = true;
            }
        } else {
            if (fx->skidSoundPlaying()) fx->StopSkidSound();
            fx->EndSkidTrail();
        }
    }
}

// Runs on below zero between shifts; FixedUpdate clamps it, so a negative value means no cut.
void CarEngine::Update() { gearChange -= Time::deltaTime; }

void CarEngine::FixedUpdate() {
    Vec3 relVel = rb_ ? transform->InverseTransformDirection(rb_->velocity()) : Vec3{};
    // Each step multiplies the gap between throttle and pedal by the clamped gearChange. After an
    // upshift, at 0.5, throttle 0 under a pedal of 1 becomes 0.5, then at least 0.75; at zero or
    // below, throttle equals the pedal.
    throttle = controllerThrottle + (throttle - controllerThrottle) * mathf::Clamp01(gearChange);
    if (start) {
        UpdateFriction(relVel);
        ApplyResistance(relVel);
        ApplyMotorTorque();
        ApplyBrakeTorque(relVel);
        UpdateRevs();
        UpdateGear();
    }
    if (interiorActive == 1) MoveNeedles();
}

void CarEngine::UpdateFriction(const Vec3& relVel) {
    // An override of -1 means none. It is cleared at the end of this method, so a caller must set
    // it again for each physics step.
    sidewaysCurve.stiffness = sidewaysStiffnessOverride != -1 ? sidewaysStiffnessOverride : slipfactor * 2.5f;
    brakeCurve.stiffness = slipfactor * 2.5f;
    const float c = cachedForwardsStiffness;
    const float gears = static_cast<float>(GearCount());
    // Forward grip rises with the gear, from a quarter of the saved stiffness towards all of it:
    // with stiffness 1 and six gears, first gives 0.25 + 0.75 / 6 = 0.375 and sixth gives 1.
    float grip = c * 0.25f + (c - c * 0.25f) * mathf::Clamp01((currentGear + 1) / gears);
    forwardCurve.stiffness = mathf::Clamp(grip, c * 0.25f, c);
    const bool withMotion = mathf::Sign(throttle) == mathf::Sign(relVel.z);
    for (auto* w : wheelColliers) {
        if (!w) continue;
        w->sidewaysFriction = sidewaysCurve;
        w->forwardFriction = withMotion ? forwardCurve : brakeCurve;
    }
    sidewaysStiffnessOverride = -1;
}

// Rolling resistance is built along the world-space forward axis, while drag is built in the car's
// axes and must be rotated before it is applied.
void CarEngine::ApplyResistance(const Vec3& relVel) {
    if (!rb_) return;
    const float r = coefRollingResistance * 9.81f;
    Vec3 rolling = transform->forward() * (-mathf::Sign(relVel.z) * r * rb_->mass);
    // Here r serves as a speed in m/s, 0.0981 by default. Below it the constant force is dropped,
    // as it would otherwise push a nearly stopped car back and forth.
    if (std::fabs(relVel.z) < r) rolling = {};
    const float k = coefDrag * 0.5f * frontalArea * 1.2041f;
    // v * |v| squares the speed but keeps its sign, so the minus makes each part oppose its
    // motion. With the defaults k is about 0.301, so 50 m/s forward gives about 753 N.
    Vec3 drag{-relVel.x * std::fabs(relVel.x) * sideAreaMultiplier * k,
              -relVel.y * std::fabs(relVel.y) * sideAreaMultiplier * k, -relVel.z * std::fabs(relVel.z) * k};
    rb_->AddForce(transform->TransformDirection(drag));
    if (canDrive) rb_->AddForce(rolling);
}

// The lower bound of 1 keeps the division in UpdateFriction and the top gear in UpdateGear valid
// for an empty table.
int CarEngine::GearCount() const { return std::clamp<int>(static_cast<int>(gearRatios.size()), 1, kGears); }

float CarEngine::GearRatio() const {
    if (gearRatios.empty()) return 1.0f;
    return gearRatios[static_cast<size_t>(
        std::clamp<int>(currentGear, 0, static_cast<int>(gearRatios.size()) - 1))];
}

void CarEngine::ApplyMotorTorque() {
    // The curve is read between 1000 and 5500 rpm even at a standstill, so the car can pull away,
    // and by magnitude, since rpm is negative in reverse.
    const float r = mathf::Clamp(std::fabs(rpm), 1000, 5500);
    // Each wheel gets the full result, not a quarter. In first gear with the defaults, 300 from
    // the curve at full throttle becomes 300 * 2.3 * 3.42 * 0.7, about 1652; a negative throttle
    // drives backwards through the same gears.
    const float torque = engineTorqueCurve.Evaluate(r) * throttle * (tractionControl ? tractionScale : 1.0f) *
                         GearRatio() * diffRatio * transmissionEfficiency;
    for (auto* w : wheelColliers)
        if (w) w->motorTorque = torque;
    if (reverseEffect && wheelColliers[0]) reverseEffect->SetActive(wheelColliers[0]->rpm() < 0);
}

void CarEngine::ApplyBrakeTorque(const Vec3& relVel) {
    const float t = BrakeTorqueFor(relVel.z, throttle, rpm, coefEngineBraking, brakeTorque);
    // Zero is written too, which releases the brakes once throttle and motion agree.
    for (auto* w : wheelColliers)
        if (w) w->brakeTorque = t;
}

void CarEngine::UpdateRevs() {
    // Revs follow the rear left wheel: 300 rpm there in first gear gives 300 * 2.3 * 3.42, about
    // 2360. Without that collider rpm keeps its last value.
    if (wheelColliers[3]) rpm = wheelColliers[3]->rpm() * GearRatio() * diffRatio;
    isSlipping = false;
    for (int k = 0; k < 4; ++k) {
        WheelHit hit;
        if (!wheelColliers[k] || !wheelColliers[k]->GetGroundHit(hit)) continue;
        // Front wheels report forward slip and rear wheels sideways slip. Each field keeps the
        // last grounded wheel of its pair, while isSlipping is set if any wheel passes its limit.
        if (k < 2) {
            forwardSlip = hit.forwardSlip;
            if (!isSlipping && std::fabs(forwardSlip) > 0.3f) isSlipping = true;
        } else {
            sidewaysSlip = hit.sidewaysSlip;
            if (!isSlipping && std::fabs(sidewaysSlip) > 0.15f) isSlipping = true;
        }
    }
}

void CarEngine::UpdateGear() {
    const int top = GearCount() - 1;
    // The speed is signed, so reversing also holds first gear.
    if (GetCurrentMPH() < 5) {
        currentGear = 0;
    } else {
        if (currentGear >= 1 && rpm < autoRPMChangeDown) {
            --currentGear;
            gearChange = 0;
        }
        // The gap between the shift points prevents hunting: 4500 rpm in first becomes about 3483
        // in second with the default ratios, well above the 2000 that shifts down.
        if (currentGear < top && rpm > autoRPMChangeUp) {
            ++currentGear;
            gearChange = 0.5f;
            throttle = 0;  // half a second of throttle cut
        }
    }
    if (tractionControl) {
        // Moves by one step per physics step, so the default 0.05 needs 20 steps to go from full
        // torque to none. ApplyMotorTorque uses the result in the next step.
        if (std::fabs(forwardSlip) > tractionControlSlip)
            tractionScale = std::max(tractionScale - tractionControlStep, 0.0f);
        else
            tractionScale = std::min(tractionScale + tractionControlStep, 1.0f);
        Revs = rpm / 5000.0f;
    }
}

void CarEngine::MoveNeedles() {
    const float dt = Time::deltaTime;
    if (SpeedNeedle) {
        float speed = speedTypeMPH ? GetCurrentMPH() : GetCurrentKPH();
        // The dial's full scale is 400 in the chosen unit, so 200 points to the middle of the
        // range; reversing clamps to its start.
        float z = SpeedNeedleRotateRange.x +
                  (SpeedNeedleRotateRange.y - SpeedNeedleRotateRange.x) * mathf::Clamp01(speed / 400.0f);
        Vec3 e = Vec3::Lerp(SpeedNeedle->localEulerAngles(), {SpeedEulers.x, SpeedEulers.y, z},
                            mathf::Clamp01(dt * NeedleSmoothing));
        SpeedNeedle->SetLocalEulerAngles(e);
    }
    if (RpmNeedle) {
        // Full scale is 9000 rpm, so 4500 points to the middle.
        float z = RpmNeedleRotateRange.x + (RpmNeedleRotateRange.y - RpmNeedleRotateRange.x) *
                                               mathf::Clamp01(GetCurrentRPM() * 0.5f / 4500.0f);
        Vec3 e = Vec3::Lerp(RpmNeedle->localEulerAngles(), {RpmdEulers.x, RpmdEulers.y, z},
                            mathf::Clamp01(dt * NeedleSmoothing * 0.5f));
        RpmNeedle->SetLocalEulerAngles(e);
    }
}

void CarEngine::Configure(const ComponentData& d) {
    d.Read("suspensionRange", suspensionRange);
    d.Read("suspensionDamper", suspensionDamper);
    d.Read("suspensionTarget", suspensionTarget);
    d.Read("suspensionSpringFront", suspensionSpringFront);
    d.Read("suspensionSpringRear", suspensionSpringRear);
    d.Read("slipfactor", slipfactor);
    FRWheel = TransformAt(d, "FRWheel");
    FLWheel = TransformAt(d, "FLWheel");
    RRWheel = TransformAt(d, "RRWheel");
    RLWheel = TransformAt(d, "RLWheel");
    wheelCollider_Fr = ComponentAt<WheelCollider>(d, "wheelCollider_Fr");
    wheelCollider_Fl = ComponentAt<WheelCollider>(d, "wheelCollider_Fl");
    wheelCollider_Rr = ComponentAt<WheelCollider>(d, "wheelCollider_Rr");
    wheelCollider_Rl = ComponentAt<WheelCollider>(d, "wheelCollider_Rl");
    wheelEffects_Fr = ComponentAt<WheelSkidEffects>(d, "wheelEffects_Fr");
    wheelEffects_Fl = ComponentAt<WheelSkidEffects>(d, "wheelEffects_Fl");
    wheelEffects_Rr = ComponentAt<WheelSkidEffects>(d, "wheelEffects_Rr");
    wheelEffects_Rl = ComponentAt<WheelSkidEffects>(d, "wheelEffects_Rl");
    d.Read("maximumTurn", maximumTurn);
    d.Read("minimumTurn", minimumTurn);
    d.Read("tractionControl", tractionControl);
    d.Read("tractionControlStep", tractionControlStep);
    d.Read("tractionControlSlip", tractionControlSlip);
    if (d.Has("engineTorqueCurve")) {
        std::vector<Vec2> keys;
        d.Read("engineTorqueCurve", keys);
        // Equal neighbours pass; keys at 1000, 3000 and 2000 rpm fail at the third.
        for (size_t k = 1; k < keys.size(); ++k)
            if (keys[k].x < keys[k - 1].x) d.Fail("engineTorqueCurve", "[rpm, torque] keys in rising rpm");
        engineTorqueCurve.keys = keys;
    }
    d.Read("transmissionEfficiency", transmissionEfficiency);
    d.Read("gearRatios", gearRatios);
    if (gearRatios.empty()) d.Fail("gearRatios", "at least one gear ratio");
    d.Read("autoRPMChangeUp", autoRPMChangeUp);
    d.Read("autoRPMChangeDown", autoRPMChangeDown);
    d.Read("diffRatio", diffRatio);
    d.Read("frontalArea", frontalArea);
    d.Read("sideAreaMultiplier", sideAreaMultiplier);
    d.Read("coefDrag", coefDrag);
    d.Read("coefRollingResistance", coefRollingResistance);
    d.Read("coefEngineBraking", coefEngineBraking);
    d.Read("brakeTorque", brakeTorque);
    SpeedNeedle = TransformAt(d, "SpeedNeedle");
    RpmNeedle = TransformAt(d, "RpmNeedle");
    d.Read("SpeedNeedleRotateRange", SpeedNeedleRotateRange);
    d.Read("RpmNeedleRotateRange", RpmNeedleRotateRange);
    d.Read("NeedleSmoothing", NeedleSmoothing);
    steeringWheel = TransformAt(d, "steeringWheel");
    brakeEffects = d.Object("brakeEffects");
    reverseEffect = d.Object("reverseEffect");
    d.Read("interiorActive", interiorActive);
    // Start copies this choice into speedTypeMPH, which the needle reads; a later change needs
    // CapSpeed to show.
    if (d.Has("speedType")) {
        std::string t;
        d.Read("speedType", t);
        if (t == "MPH")
            speedType = SpeedType::MPH;
        else if (t == "KPH")
            speedType = SpeedType::KPH;
        else
            d.Fail("speedType", "\"MPH\" or \"KPH\"");
    }
    centerOfMass = TransformAt(d, "centerOfMass");
    d.Read("topSpeed", topSpeed);
    d.Read("start", start);
    d.Read("isPlayer", isPlayer);
    d.Read("canDrive", canDrive);
}

void CarControl::Awake() { car = gameObject->GetComponent<CarEngine>(); }

void CarControl::FixedUpdate() {
    if (!car) return;
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    // One axis serves as both pedals: -0.6 gives a throttle of -0.6 and a BrakeInput of 0.6, so it
    // brakes a car rolling forward and then drives it backwards.
    car->GetInput(h, v, v, Input::GetAxis("Jump"));
}

}  // namespace nl
