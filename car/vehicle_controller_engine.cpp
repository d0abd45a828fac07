// The vehicle controller's arcade model: engine and torque curve, gearbox, clutch, turbo, NOS,
// brakes with ABS, traction and stability control, the steering helper, and the ground under each
// wheel.
#include <cmath>

#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace nl {

namespace {
// Grip of the ground entries by physics material; the terrain's own ground is loose dirt.
float GroundStiffness(const Collider* c, bool terrain) {
    static const struct {
        const char* name;
        float stiffness;
    } kGround[] = {{"Tarmac", 1.0f}, {"Kerb", 1.0f}, {"Grass", 0.75f}, {"Sand", 0.7f}, {"Ice", 0.3f}};
    if (c && c->material)
        for (const auto& g : kGround)
            if (c->material->name == g.name) return g.stiffness;
    return terrain ? 0.75f : 1.0f;
}

// Share of the peak torque by engine speed (0 idle, 1 the maximum): full in the middle of the band.
float TorqueCurve(float n) {
    n = mathf::Clamp01(n);
    return 0.8f + 0.8f * n * (1 - n);
}
}  // namespace

VehicleController::WheelState* VehicleController::State(WheelCollider* w) {
    for (auto& s : wheels_)
        if (s.wheel == w) return &s;
    return nullptr;
}

void VehicleController::UpdateSurfaces() {
    bool anyOffroad = false, anySand = false;
    for (auto& s : wheels_) {
        WheelHit hit;
        bool offroad = false, sand = false;
        float stiffness = 1;
        if (s.wheel->GetGroundHit(hit) && hit.collider) {
            auto* terrain = dynamic_cast<TerrainCollider*>(hit.collider);
            stiffness = GroundStiffness(hit.collider, terrain != nullptr);
            if (terrain) {
                offroad = true;
                const auto weights = terrain->LayerWeightsAt(hit.point);
                sand = (weights.size() > 0 && weights[0] > 0.5f) || (weights.size() > 3 && weights[3] > 0.5f);
                stiffness *= CarHub::currentOffroadAbility;
            }
        }
        if (offroad != s.offroad) offroadValue += offroad ? 0.25f : -0.25f;
        if (sand != s.sand) sandValue += sand ? 0.25f : -0.25f;
        s.offroad = offroad, s.sand = sand;
        s.groundStiffness = stiffness;
        anyOffroad |= offroad, anySand |= sand;
    }
    // Sums of quarters stay exact, but a car that left every patch reads exactly 0 whatever happened.
    if (!anyOffroad) offroadValue = 0;
    if (!anySand) sandValue = 0;
    onOffroad = anyOffroad, onSand = anySand;
}

void VehicleController::Engine(float dt) {
    const int n = totalGears();
    // The revs follow the road speed: the tyres' working slip would otherwise read as wheelspin.
    const float roadKmh = speed;
    const float gas = cutGas ? 0 : gasInput;
    const float band = maxEngineRPM - minEngineRPM;
    float target;
    if (!engineRunning) {
        target = 0;
    } else if (direction == 1) {
        const float top = gearTopSpeed(currentGear);
        const float fromWheels = minEngineRPM + band * roadKmh / top;
        // The clutch slips below a third of first gear: the engine revs with the gas.
        const float slip = changingGear ? 1.0f : mathf::Clamp01(1 - speed / (gearTopSpeed(0) * 0.33f));
        const float free = minEngineRPM + band * gas * 0.75f;
        target = std::max(fromWheels, mathf::LerpUnclamped(fromWheels, free, slip));
    } else {
        target = minEngineRPM + band * roadKmh / std::max(reverseSpeed, 1.0f);
    }
    engineRPM = mathf::MoveTowards(engineRPM, target, 20000 * dt);

    driveTorque_ = 0;
    if (engineRunning && !changingGear) {
        const float curve = TorqueCurve((engineRPM - minEngineRPM) / band);
        if (direction == 1) {
            const float t = n > 1 ? static_cast<float>(currentGear) / static_cast<float>(n - 1) : 0;
            const float ratio = mathf::Lerp(firstGearRatio, lastGearRatio, t);
            // The governor fades the drive out over the last 3 km/h below the maximum speed; NOS lifts
            // the maximum by a tenth.
            const float governor = mathf::Clamp01((maxspeed * (boostFactor_ > 1 ? 1.1f : 1.0f) - speed) / 3);
            driveTorque_ = engineTorque * ratio * curve * gas * governor;
        } else {
            const float governor = mathf::Clamp01((reverseSpeed - speed) / 3);
            driveTorque_ = -engineTorque * firstGearRatio * curve * brakeInput * governor;
        }
    }

    // Drift bookkeeping: the rear tyre slides sideways, or the handbrake has it locked at speed.
    WheelHit hit;
    driftingNow = false;
    if (rearWheel && rearWheel->GetGroundHit(hit) && speed > 15)
        driftingNow = std::fabs(hit.sidewaysSlip) > 0.2f ||
                      (handbrakeInput > 0.5f && std::fabs(hit.forwardSlip) > 0.5f);
}

void VehicleController::Gearbox() {
    if (!automaticGear || changingGear) return;
    const int n = totalGears();
    if (direction == 1) {
        if (speed < 3 && brakeInput > 0.5f && gasInput < 0.1f)
            ChangeGear(-1);
        else if (currentGear < n - 1 && speed >= gearTopSpeed(currentGear) * 0.96f && gasInput > 0.1f)
            ChangeGear(currentGear + 1);
        else if (currentGear > 0 && speed < gearTopSpeed(currentGear - 1) * 0.7f)
            ChangeGear(currentGear - 1);
    } else if (gasInput > 0.5f && speed < 3) {
        ChangeGear(0);
    }
}

void VehicleController::UpdateNos(float dt) {
    const bool boosting = boostInput > 1.5f && gasInput >= 0.8f && nosAmount > 3;
    if (boosting) {
        nosAmount -= nosConsumption * dt;
        if (nosSound && !nosSound->isPlaying() && nosSound->isActiveAndEnabled()) nosSound->Play();
        if (nosSound2 && !nosSound2->isPlaying() && nosSound2->isActiveAndEnabled()) nosSound2->Play();
        if (nosSet) {
            if (nosStartClip && engineSound && engineSound->isActiveAndEnabled())
                engineSound->PlayOneShot(nosStartClip);
            if (setChaseFieldOfView && defMaxFOV > 0) setChaseFieldOfView(defMinFOV + 7, defMaxFOV + 9);
            nosSet = false;
        }
    } else {
        if (nosAmount < CarHub::maxNosTank && boostInput < 1.1f)
            nosAmount = std::min(CarHub::maxNosTank, nosAmount + nosRegeneration / 50 * dt);
        const bool wasPlaying = nosSound && nosSound->isPlaying();
        if (nosSound) nosSound->Stop();
        if (wasPlaying && blowTime > 5) {
            if (blowClip && engineSound && engineSound->isActiveAndEnabled())
                engineSound->PlayOneShot(blowClip);
            blowTime = 0;
        }
    }
    if (!(boostInput > 1.5f && nosAmount > 5)) {
        if (nosSound2) nosSound2->Stop();
        if (!nosSet) {
            if (setChaseFieldOfView && defMaxFOV > 0) setChaseFieldOfView(defMinFOV, defMaxFOV);
            nosSet = true;
        }
    }
    boostFactor_ = boosting ? boostInput : 1;
    if (useTurbo)
        turboBoost_ = mathf::MoveTowards(
            turboBoost_,
            gasInput * mathf::Clamp01((engineRPM - minEngineRPM) / (maxEngineRPM - minEngineRPM)), dt * 1.5f);
    else
        turboBoost_ = 0;
}

void VehicleController::Helpers(float dt) {
    const bool grounded = frontWheel && rearWheel && frontWheel->isGrounded() && rearWheel->isGrounded();
    if (!grounded || direction != 1 || speed < 5) return;
    const bool sliding = handbrakeInput > 0.1f || CarHub::driftMode;
    const Vec3 up = Vec3::Up();
    Vec3 v = rigid_->velocity();
    Vec3 flat{v.x, 0, v.z};
    Vec3 heading = transform->forward();
    heading.y = 0;
    if (!sliding && steerHelperLinearVelStrength > 0 && heading.SqrMagnitude() > 1e-6f &&
        flat.SqrMagnitude() > 1) {
        // The helper turns the travel towards the heading, a share of the angle per second.
        const float angle = Vec3::SignedAngle(flat, heading.Normalized(), up);
        if (std::fabs(angle) < 60) {
            const float turn = angle * mathf::Clamp01(steerHelperLinearVelStrength * dt * 2);
            flat = Quat::AngleAxis(turn, up) * flat;
            rigid_->SetVelocity({flat.x, v.y, flat.z});
        }
    }
    Vec3 w = rigid_->angularVelocity();
    if (!sliding && steerHelperAngularVelStrength > 0) {
        w.y *= 1 - mathf::Clamp01(steerHelperAngularVelStrength * dt * (1 - std::fabs(steerInput)) * 5);
        rigid_->SetAngularVelocity(w);
    }
    WheelHit hit;
    if (ESP && !sliding && speed > 20 && rearWheel->GetGroundHit(hit)) {
        const float excess = std::fabs(hit.sidewaysSlip) - 0.15f;
        if (excess > 0) rigid_->AddTorque(up * (-w.y * excess * 4), ForceMode::Acceleration);
    }
}

void VehicleController::ApplyWheelTorques() {
    const float turbo = 1 + turboBoost_ * turboStrength * 0.25f;
    const float drive = driveTorque_ * turbo * boostFactor_;
    const float brake = canControl ? (direction == 1 ? brakeInput : gasInput) : 0;
    const float steerNow = steerInput * mathf::Lerp(steerAngle, highspeedsteerAngle,
                                                    speed / std::max(highspeedsteerAngleAtspeed, 1.0f));
    int rearCount = 0;
    for (auto& s : wheels_) rearCount += s.front ? 0 : 1;
    for (auto& s : wheels_) {
        WheelCollider& w = *s.wheel;
        WheelHit hit;
        const bool grounded = w.GetGroundHit(hit);
        // Both axles drive; the rear half is shared by the rear wheels.
        float motor = drive * 0.5f / (s.front ? 1.0f : static_cast<float>(std::max(rearCount, 1)));
        if (TCS && grounded && motor != 0) {
            // Traction control: no more torque than the tyre can put down, less while it spins.
            const float grip = hit.force * std::fabs(s.forward.extremumValue * s.forward.stiffness) *
                               s.groundStiffness * w.radius;
            motor = mathf::Clamp(motor, -grip, grip);
            const float spin = hit.forwardSlip * mathf::Sign(motor);
            if (spin > 0.3f) motor *= mathf::Clamp(1 - (spin - 0.3f) * 2, 0.2f, 1);
        }
        float b = brake * brakeTorque;
        // ABS: a wheel turning much slower than the road gets the brake eased for this step.
        if (ABS && b > 0 && grounded && speed > 10 && hit.forwardSlip * mathf::Sign(w.rpm() + 1e-6f) < -0.3f)
            b *= 0.35f;
        float sideStiffness = s.sideways.stiffness * s.groundStiffness;
        if (!s.front) {
            b += handbrakeInput * handbrakeTorque;
            sideStiffness *= 1 - 0.5f * mathf::Clamp01(handbrakeInput);
            if (handbrakeInput > 0.1f) motor = 0;
        }
        if (s.front) w.steerAngle = steerNow;
        w.motorTorque = motor;
        w.brakeTorque = b;
        w.forwardFriction.stiffness = s.forward.stiffness * s.groundStiffness;
        w.sidewaysFriction.stiffness = sideStiffness;
    }
}

}  // namespace nl
