/*
 * Turns a snapshot of the followed car into a camera position, rotation and field of view once a
 * frame. LateUpdate takes the snapshot with ReadCar and hands it to Step, which updates the
 * smoothed speed and acceleration sums first, because the chase view is built on them, then lets
 * the current mode place the camera. Impact shake travels separately: Shake stores an offset and a
 * turn, and Step fades them on the pivot after the mode has run. SetTarget has to supply a car
 * before anything moves, and it goes through ChangeMode so that no state from the previous car or
 * mode carries over.
 */
#include "controls/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "car/car_cabin.h"
#include "car/car_hub.h"
#include "car/car_records.h"
#include "car/controller_link.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/units.h"

namespace nl {

// The mode is stored as read; it is brought into range once SetTarget passes it through
// ChangeMode.
void VehicleCamera::Configure(const ComponentData& d) {
    d.Read("mode", mode);
    d.Read("minimumFOV", minimumFOV);
    d.Read("maximumFOV", maximumFOV);
    d.Read("distance", distance);
    d.Read("height", height);
    templateHeight = height;
    d.Read("avoidWalls", avoidWalls);
    d.Read("clearance", clearance);
    d.Read("minimumDistanceFactor", minimumDistanceFactor);
    d.Read("fixedModeRange", fixedModeRange);
    d.Read("topHeight", topHeight);
    d.Read("orbitDistance", orbitDistance);
    d.Read("orbitSpeed", orbitSpeed);
    if (SceneObject* p = d.Object("pivot")) pivot = &p->transform;
    // Set after the reads so that Awake starts the lens at the configured minimum instead of
    // easing to it from the default.
    targetFieldOfView = minimumFOV;
}

void VehicleCamera::Awake() {
    if (!pivot) pivot = transform;
    if (!cam) cam = gameObject->GetComponentInChildren<Camera>(true);
    if (cam) cam->fieldOfView = targetFieldOfView;
}

void VehicleCamera::SetTarget(SceneObject* car) {
    carRoot_ = car ? &car->transform : nullptr;
    if (!car) {
        playerCar = nullptr, rigid = nullptr, carController = nullptr;
        return;
    }
    // Position comes from playerCar, which may be the child "c", while rotation comes from the
    // root; ReadCar relies on this split.
    SceneObject* c = car->FindChild("c");
    playerCar = c ? &c->transform : &car->transform;
    rigid = car->GetComponent<Rigidbody>();
    carController = controller_link::Find(car);
    // Must come last: ChangeMode places the chase camera from playerCar and carRoot_.
    ChangeMode(mode);
}

void VehicleCamera::ChangeMode(int newMode) {
    // Wraps in both directions, so callers can step up or down freely: 7 gives 0, and -1 gives -1
    // + 7 = 6, where a plain % would leave it negative.
    mode = ((newMode % kModeCount) + kModeCount) % kModeCount;
    fixedPlaced_ = false;
    cinematicTime_ = 0;
    wantedRot = 0;
    collisionOffset = {};
    collisionRotation = {};
    distanceFactor = 1;
    // With no car the mode is still remembered, and SetTarget runs this again when one arrives.
    if (!playerCar) return;
    // From the driver's seat the instruments glow and a lamp lights the cabin; from outside they are off.
    if (carRoot_) ShowCabinLights(carRoot_->gameObject, mode == FirstPerson);
    // Start the chase behind the car rather than swinging in from where the camera was.
    if (mode == Chase && carRoot_) {
        Vec3 back = Quat::Euler(0, carRoot_->eulerAngles().y, 0) * Vec3::Forward();
        transform->SetPosition(playerCar->position() - back * distance + Vec3{0, height, 0});
        transform->LookAt(playerCar->position() + Vec3::Up());
    }
}

void VehicleCamera::Shake(float strength) {
    // Written as a negated test so that a NaN strength is rejected along with zero and negative
    // ones.
    if (!(strength > 0)) return;
    strength = std::min(strength, 0.6f);
    // Each jolt goes another way (a fixed sequence, so a replay shows the same): mostly up and sideways.
    const float a = static_cast<float>(shakes_++) * 2.39996f;  // the golden angle, radians
    // The upward part stays between 0.2 and 1 times the strength, so a jolt never pushes down. The
    // first one at strength 0.5 gives the offset (0.5, 0.3, 0). A new jolt replaces whatever is
    // left of the last.
    collisionOffset = Vec3{std::cos(a), 0.6f + 0.4f * std::sin(a * 1.7f), 0.3f * std::sin(a)} * strength;
    collisionRotation = Quat::Euler(-strength * 4, 0, std::sin(a) * strength * 6);
}

// The next scene's cabins (the garage's) are seen from outside again.
void VehicleCamera::OnDestroy() {
    if (mode == FirstPerson) ShowCabinLights(nullptr, false);
}

// Runs from 0.5 to 1.7, with no jump at the switch: a total of -6.5 gives a = -0.5 and 0.5 from
// both branches, 6.5 gives 1.5, and 9.1 or more gives 1.7.
float VehicleCamera::ChaseDistanceFactor() const {
    float a = totalAcceleration / 13.0f;
    return a >= -0.5f ? 1.0f + std::min(a, 0.7f) : 0.5f;
}

// Needs playerCar set. Without a controller both wheel heights stay 0, so their difference adds
// nothing to the chase height.
VehicleCamera::CarState VehicleCamera::ReadCar() const {
    CarState s;
    s.position = playerCar->position();
    s.rotation = carRoot_ ? carRoot_->rotation() : playerCar->rotation();
    s.velocity = rigid ? rigid->velocity() : Vec3{};
    if (carController) {
        s.controllerAcceleration = controller_link::Acceleration(carController);
        s.controllerWantedRot = controller_link::WantedRot(carController);
        s.direction = controller_link::Direction(carController);
        Vec3 p;
        Quat q;
        if (auto* w = controller_link::FrontWheel(carController))
            w->GetWorldPose(p, q), s.frontWheelHeight = p.y;
        if (auto* w = controller_link::RearWheel(carController))
            w->GetWorldPose(p, q), s.rearWheelHeight = p.y;
    }
    s.grounded = carRoot_ ? controller_link::Grounded(carRoot_->gameObject) : true;
    return s;
}

void VehicleCamera::LateUpdate() {
    if (!playerCar || !rigid) return;
    Step(ReadCar(), Time::deltaTime);
}

void VehicleCamera::Step(const CarState& car, float dt) {
    Vec3 local = car.rotation.Inverse() * car.velocity;
    // The clamp makes a long frame land on the target instead of overshooting it, here from a
    // third of a second on. The other eased values use the same pattern.
    speed = speed + (units::MpsToKmh(local.z) - speed) * mathf::Clamp01(3.0f * dt);
    // Eases towards the target left by the previous step, since the modes set theirs further down.
    if (cam) cam->fieldOfView += (targetFieldOfView - cam->fieldOfView) * mathf::Clamp01(5.0f * dt);
    acceleration = car.controllerAcceleration;
    // A leaky sum: with a steady acceleration A and dt = 0.02 it settles where total = (total + A)
    // x 0.98, at 49 A.
    totalAcceleration = (totalAcceleration + acceleration) * (1.0f - mathf::Clamp01(dt));
    accelerationVertical = car.velocity.y - lastVelocityVertical;
    lastVelocityVertical = car.velocity.y;
    totalAccelerationVertical =
        (totalAccelerationVertical + accelerationVertical) * (1.0f - mathf::Clamp01(dt));

    switch (mode) {
        case Chase:
            ChaseStep(car, dt);
            break;
        case FirstPerson:
            FirstPersonStep(car, dt);
            break;
        case Wheel:
            MountStep(CarHub::carKeeper ? CarHub::carKeeper->hoodCameraTransform : nullptr, car);
            break;
        case Fixed: {
            targetFieldOfView = minimumFOV;
            Vec3 fwd = car.rotation * Vec3::Forward();
            // With a range of 60 the new spot lies about 30 from the car, well inside the range,
            // so it holds while the car approaches, passes and drives off. ChangeMode clears the
            // flag to force a new spot.
            if (!fixedPlaced_ || Vec3::Distance(fixedSpot_, car.position) > fixedModeRange) {
                // A roadside spot ahead of the car, so it drives past the camera.
                fixedSpot_ = car.position + fwd * (fixedModeRange * 0.5f) +
                             (car.rotation * Vec3::Right()) * 4 + Vec3{0, 1.5f, 0};
                fixedPlaced_ = true;
            }
            transform->SetPosition(fixedSpot_);
            transform->LookAt(car.position + Vec3::Up() * 0.5f);
            break;
        }
        case Cinematic: {
            cinematicTime_ += dt;
            targetFieldOfView = minimumFOV - 10;
            // Swings between 60 and 120 degrees from the car's heading, one full sweep taking
            // about 21 seconds.
            float yaw = car.rotation.EulerAngles().y + 90 + 30 * std::sin(cinematicTime_ * 0.3f);
            Vec3 side = Quat::Euler(0, yaw, 0) * Vec3::Forward();
            Vec3 wanted = car.position + side * (distance * 1.2f) + Vec3{0, 0.6f, 0};
            transform->SetPosition(Vec3::Lerp(transform->position(), wanted, mathf::Clamp01(2 * dt)));
            transform->LookAt(car.position + Vec3::Up() * 0.5f);
            break;
        }
        case Top: {
            targetFieldOfView = minimumFOV;
            transform->SetPosition(car.position + Vec3{0, topHeight, 0});
            transform->SetRotation(Quat::Euler(90, car.rotation.EulerAngles().y, 0));
            break;
        }
        case Orbit: {
            targetFieldOfView = minimumFOV;
            // Drifts without any mouse input: at orbitSpeed 90 that is 18 degrees per second, a
            // circle in 20 seconds. Wrapping keeps the angle from growing without end.
            orbitAngle_ = mathf::Repeat(
                orbitAngle_ + (orbitSpeed * 0.2f + Input::GetAxis("Mouse X") * orbitSpeed) * dt, 360);
            Vec3 dir = Quat::Euler(15, orbitAngle_, 0) * Vec3::Back();
            transform->SetPosition(car.position + Vec3::Up() + dir * orbitDistance);
            transform->LookAt(car.position + Vec3::Up());
            break;
        }
    }
    // Skipped when the pivot is the camera's own transform, as writing the shake there would
    // overwrite the position the mode has just set.
    if (pivot && pivot != transform) {
        float k = mathf::Clamp01(5.0f * dt);
        collisionOffset = Vec3::Lerp(collisionOffset, Vec3{}, k);
        collisionRotation = Quat::Slerp(collisionRotation, Quat{}, k);
        pivot->SetLocalPosition(collisionOffset);
        pivot->SetLocalRotation(collisionRotation);
    }
}

void VehicleCamera::ChaseStep(const CarState& car, float dt) {
    targetFieldOfView = minimumFOV + (maximumFOV - minimumFOV) * std::min(std::fabs(speed) / 150.0f, 1.0f);
    float wantedYaw = car.rotation.EulerAngles().y;
    float wantedHeight = car.position.y + height;
    float h = 13;
    if (car.grounded) {
        // A nose-down car lifts the camera and a nose-up one lowers it: a rear wheel 0.6 higher
        // adds 0.2 when direction is 1.
        wantedHeight +=
            (car.rearWheelHeight - car.frontWheelHeight) / 3.0f * static_cast<float>(car.direction);
        h = 25;
    }
    // The turning rate grows with speed, so the view does not swing round a standing car: r / 1.5
    // is 0 at rest, about 1.7 per second at 20 km/h and 3.3 from 40 km/h.
    float r = mathf::Clamp01(std::fabs(speed) / 40.0f) * 5.0f;
    // Reversing faster than 10 km/h brings the camera round to the nose, so that it looks the way
    // the car is moving.
    if (speed < -10) wantedYaw += 180;
    float yaw = mathf::LerpAngle(transform->eulerAngles().y, wantedYaw, mathf::Clamp01(r / 1.5f * dt));
    Vec3 back = Quat::Euler(0, yaw, 0) * Vec3::Forward();
    // Only the height is eased from the last position, so it also starts from wherever AvoidWalls
    // left the camera.
    float currentHeight = transform->position().y;
    // The breathing distance eases rather than jumps, and never closes in so far that the car fills
    // the picture: after a crash or a hard stop the camera stays behind the car, not on its roof.
    const float wanted = std::max(ChaseDistanceFactor(), minimumDistanceFactor);
    // A hard stop asks for 0.5 but is held to 0.8; from 1, at rate 3 and dt = 0.02, the first
    // frame gives 0.988.
    distanceFactor += (wanted - distanceFactor) * mathf::Clamp01(distanceFactorRate * dt);
    Vec3 pos = car.position - back * (distance * distanceFactor);
    pos.y = currentHeight + (wantedHeight - currentHeight) * mathf::Clamp01(h * dt);
    transform->SetPosition(pos);
    if (avoidWalls) AvoidWalls(car.position + Vec3::Up());
    // Aimed last, because avoiding walls may have moved the camera.
    transform->LookAt(car.position + Vec3::Up());
}

void VehicleCamera::FirstPersonStep(const CarState& car, float dt) {
    targetFieldOfView = minimumFOV;
    // Eases towards the opposite of the controller's roll. A roll of 10 settles at -10, which also
    // pitches the view by 1 degree.
    wantedRot += (-car.controllerWantedRot - wantedRot) * mathf::Clamp01(4.0f * dt);
    Transform* mount = CarHub::carKeeper ? CarHub::carKeeper->insideCameraTransform : nullptr;
    Vec3 at = mount ? mount->position() : car.position + car.rotation * Vec3{0, 1.1f, 0.2f};
    Quat base = mount ? mount->rotation() : car.rotation;
    transform->SetPosition(at);
    transform->SetRotation(base * Quat::Euler(std::fabs(wantedRot) / 10.0f, 0, wantedRot));
}

void VehicleCamera::MountStep(Transform* mount, const CarState& car) {
    targetFieldOfView = minimumFOV;
    if (mount) {
        transform->SetPosition(mount->position());
        transform->SetRotation(mount->rotation());
    } else {
        transform->SetPosition(car.position + car.rotation * Vec3{0, 0.9f, 1.2f});
        transform->SetRotation(car.rotation);
    }
}

// Pulls the camera in front of a wall that would stand between it and the car, then out of any
// thin thing it would sit inside (a lamp post, a sign's pole): a camera in a pole shows its inside.
void VehicleCamera::AvoidWalls(const Vec3& lookFrom) {
    // This order matters: the spot in front of a wall can itself be too close to a post, which
    // only the second pass notices.
    PullInFrontOfWalls(lookFrom);
    KeepClear(lookFrom);
}

bool VehicleCamera::Blocked(const Vec3& at) const {
    for (Collider* c : Physics::OverlapSphere(at, clearance, Physics::kAllLayers, false)) {
        if (!c || c->isTrigger) continue;
        if (rigid && c->attachedRigidbody() == rigid) continue;
        // Anything with a rigid body is ignored, as in PullInFrontOfWalls, so only fixed scenery
        // displaces the camera.
        if (c->attachedRigidbody()) continue;
        return true;
    }
    return false;
}

// Takes the first free spot among four lifts of 0.5 to 2, then eight points 10 to 80 percent of
// the way to the car. If none is free, the camera stays put.
void VehicleCamera::KeepClear(const Vec3& lookFrom) {
    const Vec3 from = transform->position();
    if (!Blocked(from)) return;
    // Up first (over a post's base or a low wall), then along the line towards the car.
    for (float up = 0.5f; up <= 2.0f; up += 0.5f)
        if (!Blocked(from + Vec3{0, up, 0})) {
            transform->SetPosition(from + Vec3{0, up, 0});
            return;
        }
    for (int k = 1; k <= 8; ++k) {
        const Vec3 p = Vec3::Lerp(from, lookFrom, k / 10.0f);
        if (!Blocked(p)) {
            transform->SetPosition(p);
            return;
        }
    }
}

void VehicleCamera::PullInFrontOfWalls(const Vec3& lookFrom) {
    Vec3 to = transform->position() - lookFrom;
    float len = to.Magnitude();
    // Guards the division below when the camera sits on the look point.
    if (len < 0.01f) return;
    Vec3 dir = to / len;
    float best = len;
    bool hitSomething = false;
    Vec3 normal;
    for (const RaycastHit& hit : Physics::RaycastAll(lookFrom, dir, len)) {
        if (!hit.collider || hit.collider->isTrigger) continue;
        if (rigid && hit.collider->attachedRigidbody() == rigid) continue;
        if (hit.rigidbody) continue;  // loose props and traffic do not push the camera
        // Compares distances itself, so the order in which hits are returned does not matter.
        if (hit.distance < best) best = hit.distance, normal = hit.normal, hitSomething = true;
    }
    // The step along the normal keeps the camera off the surface: 6 away with a facing wall at 4,
    // it ends up at 3.8.
    if (hitSomething) transform->SetPosition(lookFrom + dir * best + normal * 0.2f);
}

}  // namespace nl
