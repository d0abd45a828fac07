// The vehicle controller's frame update: extra braking, input gating, sounds, the upside-down
// check with its recovery, and the damage model.
#include <cmath>

#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace nl {

// Runs the per-frame work in a fixed order: the inputs are held before Sounds, so a car out of the
// driver's hands idles audibly instead of following a pressed gas pedal.
void VehicleController::Update() {
    if (CarHub::menu || !rigid_) return;
    const float dt = Time::deltaTime;
    // Grows with speed: at 100 km/h the push is 2000 along the car's negative z.
    if (brakeInput > 0.5f && direction == 1) rigid_->AddRelativeForce({0, 0, -20 * speed});
    blowTime += dt;
    if (!canControl) HoldInputs();
    Sounds();
    UpsideDownCheck(dt);
    // With useDamage off, a repair request stays pending.
    if (useDamage && repairNow) {
        damage = 0;
        repairNow = false;
    }
}

// Leaves steerInput as it was.
void VehicleController::HoldInputs() {
    gasInput = 0, brakeInput = 0;
    handbrakeInput = 1, boostInput = kNoBoost;
}

void (*VehicleController::upsideDownCheckHeard)() = nullptr;

void VehicleController::Sounds() {
    const float n = mathf::Clamp01((engineRPM - minEngineRPM) / (maxEngineRPM - minEngineRPM));
    if (engineSound) {
        engineSound->pitch = engineRunning ? mathf::Lerp(minEngineSoundPitch, maxEngineSoundPitch, n) : 0;
        // Off the gas, revs alone raise the volume at most halfway, to 0.675.
        engineSound->volume = mathf::Lerp(0.35f, 1.0f, std::max(gasInput, n * 0.5f));
    }
    if (skidSound) {
        // Silent up to a slip of 0.3, full from 0.8 at 20 km/h; slip 0.55 at 10 km/h gives 0.25.
        const float slide = mathf::Clamp01((totalTireSlip - 0.3f) * 2) * mathf::Clamp01(speed / 20);
        skidSound->volume = slide;
        if (slide > 0 && !skidSound->isPlaying() && skidSound->isActiveAndEnabled()) skidSound->Play();
        if (slide <= 0 && skidSound->isPlaying()) skidSound->Stop();
    }
}

void VehicleController::UpsideDownCheck(float dt) {
    if (upsideDownCheckHeard) upsideDownCheckHeard();
    const float roll = transform->eulerAngles().z;
    // Roll wraps at 360, so 350 is a 10 degree lean and passes as upright.
    if (speed < 5 && roll > 60 && roll < 300) {
        upsideDownTime_ += dt;
        if (upsideDownTime_ > 3) {
            upsideDownTime_ = 0;
            const float yaw = transform->eulerAngles().y;
            rigid_->SetVelocity({});
            rigid_->SetAngularVelocity({});
            // Keeps only the yaw, so the car lands facing as before.
            rigid_->MoveRotation(Quat::Euler(0, yaw, 0));
            rigid_->MovePosition(rigid_->position() + Vec3::Up() * 1.0f);
        }
    } else {
        // The three seconds must be unbroken.
        upsideDownTime_ = 0;
    }
}

}  // namespace nl
