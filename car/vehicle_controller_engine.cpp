// The vehicle controller's arcade model: engine and torque curve, gearbox, clutch, turbo, NOS,
// brakes with ABS, traction and stability control, the steering helper, and the ground under each
// wheel.
#include <cmath>

#include "car/car_hub.h"
#include "car/controller_link.h"
#include "car/handling_tuning.h"
#include "car/vehicle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/scene_layers.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace nl {

namespace {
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
            stiffness = WheelGrips().On(hit.collider, terrain != nullptr);
            if (terrain) {
                offroad = true;
                const auto weights = terrain->LayerWeightsAt(hit.point);
                const auto mostly = [&](SurfaceLayer l) {
                    return weights.size() > static_cast<std::size_t>(l) && weights[l] > 0.5f;
                };
                sand = mostly(kSandSurface) || mostly(kSecondSandSurface);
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

float VehicleController::RevsAt(int gear, float kmh) const {
    return minEngineRPM + (maxEngineRPM - minEngineRPM) * kmh / gearTopSpeed(gear);
}

float VehicleController::UpshiftRevs(float load) const {
    // Light throttle shifts early and keeps the revs low; full throttle runs each gear near the top.
    const float full = minEngineRPM + (maxEngineRPM - minEngineRPM) * 0.96f;
    const float l = mathf::Clamp01(load);
    return mathf::Lerp(std::min(lightUpshiftRPM, full), full, l * l);
}

float VehicleController::DownshiftRevs(float load) const {
    return mathf::Lerp(lightDownshiftRPM, kickdownRPM, mathf::Clamp01(load));
}

void VehicleController::Engine(float dt) {
    const int n = totalGears();
    // The revs follow the road speed along the car (the tyres' working slip would otherwise read as
    // wheelspin); off the ground the wheels run free and the revs follow the gas.
    const float roadKmh = std::max(roadSpeed, 0.0f);
    const bool grounded = controller_link::Grounded(gameObject);
    const float gas = cutGas ? 0 : gasInput;
    const float band = maxEngineRPM - minEngineRPM;
    // Free of the road (in the air) the engine revs with the gas; held by the converter at a standstill
    // it stops at the stall revs.
    const float free = minEngineRPM + band * gas * 0.75f;
    const float stall = minEngineRPM + (std::min(stallRPM, maxEngineRPM) - minEngineRPM) * gas;
    float target;
    if (!engineRunning) {
        target = 0;
    } else if (!grounded) {
        target = free;
    } else if (direction == 1) {
        // Through a shift the revs pass from the old gear's to the new one's, as a real gearbox does.
        const float through = shiftLength_ > 0 ? mathf::Clamp01(ShiftElapsed() / shiftLength_) : 1;
        const float fromWheels =
            changingGear ? mathf::Lerp(RevsAt(currentGear, roadKmh), RevsAt(shiftingTo_, roadKmh), through)
                         : RevsAt(currentGear, roadKmh);
        // Below a third of first gear the converter slips: the engine revs with the gas, and the
        // more so the slower the car.
        const float slip = mathf::Clamp01(1 - roadKmh / (gearTopSpeed(0) * 0.33f));
        target = std::max(fromWheels, mathf::LerpUnclamped(fromWheels, stall, slip));
    } else {
        target = minEngineRPM + band * roadKmh / std::max(reverseSpeed, 1.0f);
    }
    // The limiter holds the revs at the red line, on the ground or in the air.
    target = std::min(target, maxEngineRPM);
    engineRPM = mathf::MoveTowards(engineRPM, target, 20000 * dt);

    driveTorque_ = 0;
    // A shift under load overlaps the clutches: the drive dips instead of stopping.
    const float shiftShare = changingGear ? shiftTorqueShare : 1.0f;
    if (engineRunning) {
        const float curve = TorqueCurve((engineRPM - minEngineRPM) / band);
        if (direction == 1) {
            const float t = n > 1 ? static_cast<float>(currentGear) / static_cast<float>(n - 1) : 0;
            const float ratio = mathf::Lerp(firstGearRatio, lastGearRatio, t);
            // The governor fades the drive out over the last 3 km/h below the maximum speed; NOS lifts
            // the maximum by a tenth.
            const float governor = mathf::Clamp01((maxspeed * (boostFactor_ > 1 ? 1.1f : 1.0f) - speed) / 3);
            driveTorque_ = engineTorque * ratio * curve * gas * governor * shiftShare;
        } else {
            const float governor = mathf::Clamp01((reverseSpeed - speed) / 3);
            driveTorque_ = -engineTorque * firstGearRatio * curve * brakeInput * governor * shiftShare;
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
    // In the air the wheels tell nothing of the road: the gear stays as it was.
    if (!controller_link::Grounded(gameObject)) return;
    const int n = totalGears();
    const float v = std::max(roadSpeed, 0.0f);
    if (direction == 1) {
        // Shift points by revs and load, as an automatic does: part throttle reaches top gear at low
        // revs, full throttle holds each gear to near the red line, and a press of the pedal kicks down.
        const float load = gasInput;
        const float up = UpshiftRevs(load), down = DownshiftRevs(load);
        const float rpm = RevsAt(currentGear, v);
        if (speed < 3 && brakeInput > 0.5f && gasInput < 0.1f) {
            ChangeGear(-1);
        } else if (currentGear < n - 1 && rpm >= up && RevsAt(currentGear + 1, v) > down + kShiftMargin) {
            ChangeGear(currentGear + 1);
        } else if (currentGear > 0 && rpm < down) {
            // Straight to the gear that suits the speed: after a crash the box does not step down one
            // gear at a time with the revs hanging.
            int g = currentGear - 1;
            while (g > 0 && RevsAt(g, v) < down) --g;
            if (RevsAt(g, v) < up - kShiftMargin || g == 0) ChangeGear(g);
        }
    } else if (gasInput > 0.5f && speed < 3) {
        ChangeGear(0);
    }
}

void VehicleController::UpdateNos(float dt) {
    const bool boosting = boostInput > kBoostHeldAbove && gasInput >= 0.8f && nosAmount > 3;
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
        if (nosAmount < CarHub::maxNosTank && boostInput < kBoostReleasedBelow)
            nosAmount = std::min(CarHub::maxNosTank, nosAmount + nosRegeneration / 50 * dt);
        const bool wasPlaying = nosSound && nosSound->isPlaying();
        if (nosSound) nosSound->Stop();
        if (wasPlaying && blowTime > 5) {
            if (blowClip && engineSound && engineSound->isActiveAndEnabled())
                engineSound->PlayOneShot(blowClip);
            blowTime = 0;
        }
    }
    // Held on to the end of the tank: the boost dies with a blow-off, so the empty tank is heard.
    if (boostInput > kBoostHeldAbove && wasBoosting_ && !boosting && nosAmount <= 3) {
        if (blowClip && engineSound && engineSound->isActiveAndEnabled()) engineSound->PlayOneShot(blowClip);
        ranOutOfNos = true;
    }
    if (boostInput < kBoostReleasedBelow) ranOutOfNos = false;
    wasBoosting_ = boosting;
    if (!(boostInput > kBoostHeldAbove && nosAmount > 5)) {
        if (CarHub::motionBlurEffect) CarHub::motionBlurEffect->SetEnabled(false);
        if (CarHub::nosLightEffectParent && CarHub::nosLightEffectParent->activeSelf())
            CarHub::nosLightEffectParent->SetActive(false);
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
    const HandlingTuning& h = Handling();
    const bool grounded = frontWheel && rearWheel && frontWheel->isGrounded() && rearWheel->isGrounded();
    if (!grounded || direction != 1 || speed < h.helperMinSpeed) return;
    const bool sliding = handbrakeInput > h.handbrakeHeldAbove || CarHub::driftMode;
    const Vec3 up = Vec3::Up();
    Vec3 v = rigid_->velocity();
    Vec3 flat{v.x, 0, v.z};
    Vec3 heading = transform->forward();
    heading.y = 0;
    if (!sliding && steerHelperLinearVelStrength > 0 && heading.SqrMagnitude() > 1e-6f &&
        flat.SqrMagnitude() > 1) {
        // The helper turns the travel towards the heading, a share of the angle per second.
        const float angle = Vec3::SignedAngle(flat, heading.Normalized(), up);
        if (std::fabs(angle) < h.helperMaxAngle) {
            const float turn = angle * mathf::Clamp01(steerHelperLinearVelStrength * dt * h.helperTurnRate);
            flat = Quat::AngleAxis(turn, up) * flat;
            rigid_->SetVelocity({flat.x, v.y, flat.z});
        }
    }
    Vec3 w = rigid_->angularVelocity();
    if (!sliding && steerHelperAngularVelStrength > 0) {
        w.y *= 1 - mathf::Clamp01(steerHelperAngularVelStrength * dt * (1 - std::fabs(steerInput)) *
                                  h.helperYawDamping);
        rigid_->SetAngularVelocity(w);
    }
    WheelHit hit;
    if (ESP && !sliding && speed > h.stabilityMinSpeed && rearWheel->GetGroundHit(hit)) {
        const float excess = std::fabs(hit.sidewaysSlip) - h.stabilitySlip;
        if (excess > 0) rigid_->AddTorque(up * (-w.y * excess * h.stabilityGain), ForceMode::Acceleration);
    }
}

void VehicleController::ApplyWheelTorques() {
    const HandlingTuning& h = Handling();
    const float turbo = 1 + turboBoost_ * turboStrength * h.turboTorqueShare;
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
            if (spin > h.tractionSpinSlip)
                motor *=
                    mathf::Clamp(1 - (spin - h.tractionSpinSlip) * h.tractionCutRate, h.tractionMinShare, 1);
        }
        float b = brake * brakeTorque;
        // ABS: a wheel turning much slower than the road gets the brake eased for this step.
        if (ABS && b > 0 && grounded && speed > h.absMinSpeed &&
            hit.forwardSlip * mathf::Sign(w.rpm() + 1e-6f) < h.absLockSlip)
            b *= h.absBrakeShare;
        float sideStiffness = s.sideways.stiffness * s.groundStiffness;
        if (!s.front) {
            b += handbrakeInput * handbrakeTorque;
            sideStiffness *= 1 - h.handbrakeSideGripLoss * mathf::Clamp01(handbrakeInput);
            if (handbrakeInput > h.handbrakeHeldAbove) motor = 0;
        }
        if (s.front) w.steerAngle = steerNow;
        w.motorTorque = motor;
        w.brakeTorque = b;
        w.forwardFriction.stiffness = s.forward.stiffness * s.groundStiffness;
        w.sidewaysFriction.stiffness = sideStiffness;
    }
}

}  // namespace nl
