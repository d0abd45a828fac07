// The vehicle controller's life cycle, its actions and the order of its physics step.
#include "car/vehicle_controller.h"

#include <cmath>

#include "car/car_camera.h"
#include "car/car_hub.h"
#include "car/car_records.h"
#include "car/controller_link.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/units.h"

namespace nl {

namespace {
// A field that yields no object gives null, which callers accept as no wheel. An object that lacks
// the collider is reported as a content error.
WheelCollider* WheelOn(const ComponentData& d, const char* field) {
    SceneObject* o = d.Object(field);
    if (!o) return nullptr;
    auto* w = o->GetComponent<WheelCollider>();
    if (!w) d.Fail(field, "an object with a WheelCollider");
    return w;
}

// Follows the same rule as WheelOn: no object means no sound, while an object without a source is
// an error.
AudioSource* SourceOn(const ComponentData& d, const char* field) {
    SceneObject* o = d.Object(field);
    auto* a = o ? o->GetComponent<AudioSource>() : nullptr;
    if (o && !a) d.Fail(field, "an object with an AudioSource");
    return a;
}

std::shared_ptr<AudioClip> ClipOf(const ComponentData& d, const char* field, const nlohmann::json& j) {
    if (!j.is_string()) d.Fail(field, "a sound resource path");
    return AudioClip::Load(j.get<std::string>());
}
}  // namespace

// Reads the component's data first and checks it at the end, so the checks see the final values
// whether they came from the data or from the defaults. The Has tests leave a reference field as
// it was when the data does not mention it.
void VehicleController::Configure(const ComponentData& d) {
    if (d.Has("frontWheelCollider")) frontWheel = WheelOn(d, "frontWheelCollider");
    if (d.Has("rearWheelCollider")) rearWheel = WheelOn(d, "rearWheelCollider");
    if (d.Has("extraRearWheelColliders")) {
        for (const auto& j : d.json().at("extraRearWheelColliders")) {
            if (!j.is_string()) d.Fail("extraRearWheelColliders", "a list of object paths");
            // These paths are looked up from the root object. With no root the lookup gives null
            // and ends in the same failure as a wrong path.
            SceneObject* o = d.root() ? d.root()->FindChild(j.get<std::string>()) : nullptr;
            auto* w = o ? o->GetComponent<WheelCollider>() : nullptr;
            if (!w) d.Fail("extraRearWheelColliders", "paths of objects with a WheelCollider");
            extraRearWheels.push_back(w);
        }
    }
    if (d.Has("chassis")) chassis = d.Object("chassis");
    if (d.Has("centerOfMassMarker")) centerOfMassMarker = d.Object("centerOfMassMarker");
    d.Read("engineTorque", engineTorque);
    d.Read("maxspeed", maxspeed);
    d.Read("brakeTorque", brakeTorque);
    d.Read("handbrakeTorque", handbrakeTorque);
    d.Read("minEngineRPM", minEngineRPM);
    d.Read("maxEngineRPM", maxEngineRPM);
    d.Read("gearSpeedFractions", gearSpeedFractions);
    d.Read("firstGearRatio", firstGearRatio);
    d.Read("lastGearRatio", lastGearRatio);
    d.Read("steerAngle", steerAngle);
    d.Read("highspeedsteerAngle", highspeedsteerAngle);
    d.Read("highspeedsteerAngleAtspeed", highspeedsteerAngleAtspeed);
    d.Read("stability", stability);
    d.Read("stabilitySpeed", stabilitySpeed);
    d.Read("nosConsumption", nosConsumption);
    d.Read("nosRegeneration", nosRegeneration);
    d.Read("maxEngineSoundPitch", maxEngineSoundPitch);
    d.Read("minEngineSoundPitch", minEngineSoundPitch);
    d.Read("ABS", ABS);
    d.Read("ESP", ESP);
    d.Read("TCS", TCS);
    d.Read("automaticGear", automaticGear);
    d.Read("useRevLimiter", useRevLimiter);
    d.Read("useDamage", useDamage);
    // The optional sound hooks: sources by object path, clips by resource path.
    if (d.Has("engineSound")) engineSound = SourceOn(d, "engineSound");
    if (d.Has("skidSound")) skidSound = SourceOn(d, "skidSound");
    if (d.Has("nosSound")) nosSound = SourceOn(d, "nosSound");
    if (d.Has("nosSound2")) nosSound2 = SourceOn(d, "nosSound2");
    if (d.Has("nosStartClip")) nosStartClip = ClipOf(d, "nosStartClip", d.json().at("nosStartClip"));
    if (d.Has("blowClip")) blowClip = ClipOf(d, "blowClip", d.json().at("blowClip"));
    if (d.Has("gearShiftClips")) {
        const auto& list = d.json().at("gearShiftClips");
        if (!list.is_array()) d.Fail("gearShiftClips", "a list of sound resource paths");
        // The listed clips replace whatever the list held before.
        gearShiftClips.clear();
        for (const auto& j : list) gearShiftClips.push_back(ClipOf(d, "gearShiftClips", j));
    }
    if (gearSpeedFractions.empty()) d.Fail("gearSpeedFractions", "at least one gear");
    // Gears must rise strictly: 0.2, 0.5, 1 passes, while 0.2, 0.2, 1 fails at the second entry.
    // The negated comparison also rejects NaN.
    for (std::size_t i = 0; i < gearSpeedFractions.size(); ++i)
        if (!(gearSpeedFractions[i] > 0) || (i > 0 && gearSpeedFractions[i] <= gearSpeedFractions[i - 1]))
            d.Fail("gearSpeedFractions", "rising shares above 0");
    if (!(maxEngineRPM > minEngineRPM)) d.Fail("maxEngineRPM", "a value above minEngineRPM");
    // FixedUpdate divides by stabilitySpeed when it rights an airborne car, so zero must not get
    // through.
    if (!(stabilitySpeed > 0)) d.Fail("stabilitySpeed", "a value above 0");
}

// Takes the nearest Rigidbody, starting at this object and going up through its parents. It uses
// the wheels set by Configure, so it has to run after that. If no body is found, rigid_ stays null
// and FixedUpdate does nothing.
void VehicleController::Awake() {
    for (SceneObject* o = gameObject; o && !rigid_; o = o->parent()) rigid_ = o->GetComponent<Rigidbody>();
    if (rigid_) rigid_->drag = CarHub::defaultRigidDrag;
    if (!engineSound) engineSound = gameObject->GetComponent<AudioSource>();
    wheels_.clear();
    // Null wheels are skipped, so wheels_ holds no null pointers. The friction curves are copied
    // now, before driving can change them. The order front, rear, extras matters because carry and
    // Restore match wheels by index.
    auto add = [&](WheelCollider* w, bool front) {
        if (w) wheels_.push_back({w, w->forwardFriction, w->sidewaysFriction, false, false, 1, front});
    };
    add(frontWheel, true);
    add(rearWheel, false);
    for (auto* w : extraRearWheels) add(w, false);
}

void VehicleController::Start() {
    if (CarHub::menu) return;
    // FixedUpdate sets engineTorque from these two values at each driving step, so a lasting
    // torque change has to reach defaultEngineTorque and driftEngineTorque. A stock 400 gives 520
    // for drifting.
    defaultEngineTorque = engineTorque;
    driftEngineTorque = defaultEngineTorque * 1.3f;
    // The field of view limits are taken only from a camera that is following this very car. A
    // callback that is already set is kept.
    if (auto* cam = CarHub::carCamera; cam && cam->carController == this) {
        defMinFOV = cam->minimumFOV, defMaxFOV = cam->maximumFOV;
        // Looked up at each call: the camera may be gone before the car.
        if (!setChaseFieldOfView)
            setChaseFieldOfView = [this](float lo, float hi) {
                if (auto* c = CarHub::carCamera; c && c->carController == this)
                    c->minimumFOV = lo, c->maximumFOV = hi;
            };
    }
}

// Passing null detaches the effect, and FixedUpdate then skips it. The system is stopped at once
// so that it plays only when sandValue rises above 0.
void VehicleController::SetOffroadParticles(SceneObject* particles) {
    offroadParticles = particles;
    sandParticles_ = particles ? particles->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (sandParticles_) sandParticles_->Stop();
}

// The running flag is set even when there is no sound source. The isPlaying test keeps a second
// call from restarting the loop.
void VehicleController::StartEngine() {
    engineRunning = true;
    if (engineSound && !engineSound->isPlaying() && engineSound->isActiveAndEnabled()) engineSound->Play();
}

void VehicleController::KillEngine() {
    engineRunning = false;
    if (engineSound) engineSound->Stop();
}

// Reverse, passed as -1, is clamped to gear 0 and shares its top speed. With maxspeed 200 and a
// fraction of 0.5 the answer is 100 km/h.
float VehicleController::gearTopSpeed(int gear) const {
    const int g = std::clamp(gear, 0, totalGears() - 1);
    return maxspeed * gearSpeedFractions[static_cast<std::size_t>(g)];
}

// A request made during a change is dropped, not queued. Gear -1 means reverse, and numbers beyond
// the last gear are held to the last one.
void VehicleController::ChangeGear(int gear) {
    if (changingGear) return;
    gear = std::clamp(gear, -1, totalGears() - 1);
    StartSequence(ChangingGear(gear));
}

// Runs as a sequence: the part before the wait marks the change as under way, and the part after
// it puts the gear in. A negative resumeDelay means a fresh change, while zero or more means
// Restore is continuing one with that many seconds left.
Sequence VehicleController::ChangingGear(int gear, float resumeDelay) {
    changingGear = true;
    // Reverse is recorded here as 0, while shiftGear_ keeps the -1 so that a carried change can
    // still end in reverse.
    shiftingTo_ = std::max(gear, 0);
    shiftGear_ = gear;
    // Only a fresh change makes a sound, since a resumed one has already played it. The counter
    // steps through the clips in turn and wraps round.
    if (resumeDelay < 0 && engineSound && !gearShiftClips.empty() && engineSound->isActiveAndEnabled())
        engineSound->PlayOneShot(gearShiftClips[shiftClip_++ % gearShiftClips.size()]);
    if (tintGearIndicator) tintGearIndicator(true);
    // The automatic shifts under load in part of the car's gear delay; a manual change takes it whole.
    const float full = gearShiftingDelay * (automaticGear ? automaticShiftShare : 1.0f);
    const float delay = resumeDelay >= 0 ? resumeDelay : full;
    shiftLength_ = resumeDelay >= 0 ? shiftLength_ : full;
    // The start is moved back by the part already done. A change of 0.4 s with 0.1 s left starts
    // 0.3 s ago, so progress carries on at three quarters; a fresh change starts now.
    shiftStart_ = Sequencer::scaledNow - (shiftLength_ - delay);
    co_await WaitSeconds(delay);  // game time
    if (tintGearIndicator) tintGearIndicator(false);
    // Reverse is stored as gear 0 with direction -1, so currentGear alone does not tell it from
    // first gear.
    if (gear == -1) {
        currentGear = 0;
        direction = -1;
        CarHub::SetActiveLensFlares(true);
        CarHub::SetBrakeMaterial(1);
    } else {
        currentGear = gear;
        direction = 1;
        // At 10 km/h or more the flares and brake material are left as they are.
        if (speed < 10) {
            CarHub::SetActiveLensFlares(false);
            CarHub::SetBrakeMaterial(CarHub::brakeLightsOnDefaultEmmision);
        }
    }
    // Cleared last, because ChangeGear refuses requests while it is set.
    changingGear = false;
}

// Copies the driving state so that Restore can put it into another controller. Neither tuning data
// nor pointers to scene objects are included.
VehicleController::Carry VehicleController::carry() const {
    Carry c{};
    c.speed = speed, c.roadSpeed = roadSpeed, c.engineRPM = engineRPM, c.nosAmount = nosAmount;
    c.engineTorque = engineTorque, c.wantedRot = wantedRot, c.acceleration = acceleration;
    c.lastVelocity = lastVelocity, c.totalTireSlip = totalTireSlip, c.offroadValue = offroadValue;
    c.sandValue = sandValue, c.blowTime = blowTime, c.damage = damage;
    c.driveTorque = driveTorque_, c.boostFactor = boostFactor_, c.turboBoost = turboBoost_;
    c.upsideDownTime = upsideDownTime_;
    // Stores the time left and not the start time, so the change can resume at a later clock
    // reading.
    c.shiftLeft = changingGear ? shiftLength_ - ShiftElapsed() : 0, c.shiftLength = shiftLength_;
    c.direction = direction, c.currentGear = currentGear, c.shiftGear = shiftGear_;
    c.changingGear = changingGear, c.driftingNow = driftingNow, c.ranOutOfNos = ranOutOfNos;
    c.engineRunning = engineRunning, c.slowed = slowed, c.onOffroad = onOffroad, c.onSand = onSand;
    c.nosSet = nosSet, c.cutGas = cutGas, c.repairNow = repairNow, c.havePosition = havePosition_;
    c.wasBoosting = wasBoosting_, c.lastBodyPosition = lastBodyPosition_;
    for (const WheelState& w : wheels_) {
        // Each wheel adds one motion and two friction curves, forward first. Restore relies on
        // this layout.
        c.wheels.push_back(w.wheel->motion());
        c.grips.push_back(w.wheel->forwardFriction);
        c.grips.push_back(w.wheel->sidewaysFriction);
    }
    return c;
}

// Writes the state into this controller and its wheels. It needs wheels_ to be filled already, so
// Awake must have run, or the wheel motion and grip are lost.
void VehicleController::Restore(const Carry& c) {
    speed = c.speed, roadSpeed = c.roadSpeed, engineRPM = c.engineRPM, nosAmount = c.nosAmount;
    engineTorque = c.engineTorque, wantedRot = c.wantedRot, acceleration = c.acceleration;
    lastVelocity = c.lastVelocity, totalTireSlip = c.totalTireSlip, offroadValue = c.offroadValue;
    sandValue = c.sandValue, blowTime = c.blowTime, damage = c.damage;
    driveTorque_ = c.driveTorque, boostFactor_ = c.boostFactor, turboBoost_ = c.turboBoost;
    upsideDownTime_ = c.upsideDownTime;
    direction = c.direction, currentGear = c.currentGear;
    driftingNow = c.driftingNow, ranOutOfNos = c.ranOutOfNos, engineRunning = c.engineRunning;
    slowed = c.slowed, onOffroad = c.onOffroad, onSand = c.onSand, nosSet = c.nosSet, cutGas = c.cutGas;
    repairNow = c.repairNow, havePosition_ = c.havePosition, wasBoosting_ = c.wasBoosting;
    lastBodyPosition_ = c.lastBodyPosition;
    // Stops at the shorter of the two lists, so cars with different wheel counts can hand over;
    // surplus wheels keep their own motion.
    for (size_t i = 0; i < wheels_.size() && i < c.wheels.size(); ++i) {
        wheels_[i].wheel->SetMotion(c.wheels[i]);
        // Wheel i owns entries 2i and 2i + 1, so wheel 1 reads grips 2 and 3.
        if (2 * i + 1 < c.grips.size())
            wheels_[i].wheel->forwardFriction = c.grips[2 * i],
            wheels_[i].wheel->sidewaysFriction = c.grips[2 * i + 1];
    }
    // A gear change under way goes on for the time it had left; one of this car's own is dropped.
    StopAllSequences();
    // A stopped sequence never reaches its own last line, so the flag has to be cleared here or
    // later gear requests would be refused.
    changingGear = false;
    if (c.changingGear) {
        // Must be set before the sequence starts, because a resumed change keeps shiftLength_ as
        // it finds it.
        shiftLength_ = c.shiftLength;
        // The floor of 0 matters: a slightly negative remainder would be taken for a fresh change,
        // with the full delay and the sound.
        StartSequence(ChangingGear(c.shiftGear, std::max(0.0f, c.shiftLeft)));
    }
}

// ---- The physics step ----

void VehicleController::FixedUpdate() {
    if (!rigid_) return;
    // A car out of the driver's hands (a countdown, a results screen) is not driven by whatever the
    // controls wrote since the last step: they run after this controller's own frame update.
    if (!canControl) HoldInputs();
    const float dt = Time::fixedDeltaTime;
    // This is the size of the velocity in any direction, so it is never negative: 20 m/s becomes
    // 72 km/h.
    speed = units::MpsToKmh(rigid_->velocity().Magnitude());
    // What the road sees: the body's movement along the car over the last step. Pressed against a
    // wall the solver's velocity is not zero, but the car does not move.
    const Vec3 at = rigid_->position();
    // Signed, so rolling backwards gives a negative speed. Moving 0.4 m forward in a 0.02 s step
    // is 20 m/s, or 72 km/h. The first step has no earlier position and reports 0.
    roadSpeed =
        havePosition_ ? Vec3::Dot(at - lastBodyPosition_, transform->forward()) / dt * units::kKmhPerMps : 0;
    lastBodyPosition_ = at;
    havePosition_ = true;
    ApplyLean();
    // In the menu the speeds and the lean are still updated, but nothing below this line runs.
    // Start also leaves early there, so the default torques are not set.
    if (CarHub::menu) return;
    DetectCrash();
    WheelHit hit;
    totalTireSlip = rearWheel && rearWheel->GetGroundHit(hit)
                        ? std::fabs(hit.sidewaysSlip) + std::fabs(hit.forwardSlip)
                        : 0;
    UpdateSurfaces();
    ApplySurface();
    if (sandParticles_) {
        // Play and Stop are called only on a change of state, not at each step on sand.
        if (sandValue > 0 && !sandParticles_->isPlaying()) sandParticles_->Play();
        if (sandValue <= 0 && sandParticles_->isPlaying()) sandParticles_->Stop();
    }
    if (!controller_link::Grounded(gameObject)) {
        const Vec3 w = rigid_->angularVelocity();
        const float wl = w.Magnitude();
        const Vec3 up = rigid_->rotation() * Vec3::Up();
        // Estimates where the car's up axis is heading by turning it along the current spin, so
        // the righting torque also damps rotation. The length test avoids dividing by zero when
        // the body is not spinning.
        const Vec3 predicted =
            wl > 1e-6f ? Quat::AngleAxis(wl * kRad2Deg * stability / stabilitySpeed, w / wl) * up : up;
        // As an angular acceleration, so the same car data holds every body upright alike.
        rigid_->AddTorque(Vec3::Cross(predicted, Vec3::Up()) * stabilitySpeed, ForceMode::Acceleration);
        // The force acts along the car's own vertical axis, so it tilts with the body.
        if (!CarHub::dontApplyDownforce) rigid_->AddRelativeForce({0, Physics::gravity.y * 100, 0});
    }
    // The stronger drift torque applies only below 35 km/h.
    engineTorque = driftingNow && speed < 35 ? driftEngineTorque : defaultEngineTorque;
    Engine(dt);
    if (canControl) Gearbox();
    if (useRevLimiter) {
        // The gap between the two limits stops the cut from flickering. With a maximum of 7000
        // rpm, gas is cut at 7350 and returns below 7000; in between the last state holds.
        if (engineRPM >= maxEngineRPM * 1.05f)
            cutGas = true;
        else if (engineRPM < maxEngineRPM)
            cutGas = false;
    } else {
        cutGas = false;
    }
    UpdateNos(dt);
    Helpers(dt);
    ApplyWheelTorques();
    DriftPush();
    FollowCenterOfMass();
}

// Leans the body against the steering, growing with speed up to 200 km/h. Full steering at 100
// km/h gives -27.5 degrees. It reads the speed set earlier in the same step, and pitch and yaw
// keep their present values.
void VehicleController::ApplyLean() {
    wantedRot = steerInput * -55.0f * mathf::Clamp(speed / 200.0f, 0, 1);
    const Vec3 e = rigid_->rotation().EulerAngles();
    rigid_->MoveRotation(Quat::Euler(e.x, e.y, wantedRot));
}

// Watches for a sudden loss of horizontal speed. The vertical part is removed first so that a hard
// landing does not count as a crash.
void VehicleController::DetectCrash() {
    Vec3 v = rigid_->velocity();
    v.y = 0;
    const float h = v.Magnitude();
    // This is the change in m/s over one step and is not divided by the step time.
    acceleration = h - lastVelocity;
    lastVelocity = h;
    // The slowed flag works as a latch. A drop from 20 to 14 m/s reports a crash of 6 and clears
    // the flag; no further crash is reported until a step loses less than 4 m/s.
    if (slowed && acceleration < -5) {
        if (crashedCar) crashedCar(std::fabs(acceleration));
        slowed = false;
    }
    if (acceleration > -4) slowed = true;
}

void VehicleController::ApplySurface() {
    const bool rough = offroadValue > 0 || sandValue > 0;
    if (rough) {
        // A higher off-road ability weakens the extra drag: an offroadValue of 0.7 with ability 2
        // adds 0.05. Sand with an offroadValue of 0 adds none.
        rigid_->drag = CarHub::defaultRigidDrag + (offroadValue / 7) / CarHub::currentOffroadAbility;
    } else {
        rigid_->drag = CarHub::defaultRigidDrag;
    }
    if (auto* src = CarHub::offroadAudioSource) {
        // The object's real state is checked as well as the remembered one, so a source switched
        // elsewhere is brought back in line.
        if (rough != offroadSoundOn_ || src->gameObject->activeSelf() != rough)
            src->gameObject->SetActive(rough);
        // Volume rises with speed up to 50 km/h: at 25 km/h with an offroadValue of 0.5 it is
        // 0.25.
        if (rough) src->volume = mathf::Clamp(speed / 50, 0, 1) * offroadValue;
        offroadSoundOn_ = rough;
    }
    // skidState_ remembers the last colour applied, so the material is written only when the
    // surface kind changes.
    if (auto& m = CarHub::skidMat; m && skidState_ != (rough ? 1 : 0)) {
        m->SetColor(rough ? Color{1, 0.5f, 0, 1} : Color{0, 0, 0, 1});
        skidState_ = rough ? 1 : 0;
    }
}

// Helps a drift along with a turn and a forward push, both given as accelerations so that mass
// does not matter. The turn needs gas, the push does not: half steering at 60 km/h pushes with 1
// m/s².
void VehicleController::DriftPush() {
    if (!CarHub::driftMode || !rearWheel || !rearWheel->isGrounded()) return;
    rigid_->AddRelativeTorque(Vec3::Up() * (steerInput * gasInput * 1.15f), ForceMode::Acceleration);
    rigid_->AddRelativeForce({0, 0, std::fabs(steerInput) * speed / 30}, ForceMode::Acceleration);
}

void VehicleController::FollowCenterOfMass() {
    if (!centerOfMassMarker) return;
    // The marker is converted to this object's local space, so driving about does not count as a
    // move.
    const Vec3 local = transform->InverseTransformPoint(centerOfMassMarker->transform.position());
    // Moving the centre rebuilds the body, so only a real move is passed on.
    if (comApplied_ && (local - appliedCom_).SqrMagnitude() < 1e-8f) return;
    rigid_->SetCenterOfMass(local);
    appliedCom_ = local;
    comApplied_ = true;
}

// Only the impact above the threshold does damage, and the total stops at 1. If the threshold were
// 10, an impact of 40 would add 0.5.
void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (!useDamage || CarHub::menu) return;
    const float impact = collision.relativeVelocity.Magnitude();
    if (impact > damageThreshold) damage = std::min(1.0f, damage + (impact - damageThreshold) / 60);
}

// Component data refers to the controller by this name, so the string has to match the content.
void RegisterVehicleController() { ComponentRegistry::Register<VehicleController>("VehicleController"); }

}  // namespace nl
