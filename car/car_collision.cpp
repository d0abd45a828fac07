/*
 * Tracks whether the car stands on its wheels and turns new contacts into crashes with a rebound.
 * Each physics step feeds the contact of both axles to a two-state machine, which tells the
 * listener of landings and take-offs. A collision is read first, then bounced, then reported, so
 * the listener meets the car with its velocity already corrected.
 */
#include "car/car_collision.h"

#include <algorithm>

#include "car/car_hub.h"
#include "car/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"

namespace nl {

void CarCollision::Start() {
    carController = gameObject->GetComponent<VehicleController>();
    if (!carController) carController = CarHub::carController;
    rigid_ = gameObject->GetComponent<Rigidbody>();
}

void CarCollision::FixedUpdate() {
    if (!carController || !carController->frontWheel || !carController->rearWheel) return;
    TrackGround(carController->frontWheel->isGrounded(), carController->rearWheel->isGrounded());
}

void CarCollision::TrackGround(bool frontDown, bool rearDown) {
    if (placed) {
        // One step with an axle up restarts the count, so the settling steps must be consecutive.
        settledSteps_ = frontDown && rearDown ? settledSteps_ + 1 : 0;
        if (settledSteps_ >= kPlacedSettleSteps) placed = false;
    }
    // A single axle down changes neither state: landing needs both, take-off needs none, so a
    // wheelie is no jump.
    if (!grounded) {
        if (!(frontDown && rearDown)) return;
        grounded = true;
        firstTimeGrounded = true;
        touched = false;
        if (listener) listener->CarLanded(*this);
        return;
    }
    if (!frontDown && !rearDown) {
        jumpedPoint = transform->position();
        grounded = false;
        if (rigid_) rigid_->SetAngularVelocity({});  // every jump starts without spin
        if (listener) listener->CarTookOff(*this);
    }
}

// Clearing grounded makes the next step with both axles down report a landing; placed is still set
// then, which tells it from the end of a jump.
void CarCollision::Placed() {
    grounded = false;
    placed = true;
    settledSteps_ = 0;
    jumpedPoint = transform->position();
    if (listener) listener->CarPlaced(*this);
}

void CarCollision::OnTriggerEnter(Collider* other) {
    if (listener && other) listener->CarTriggerEnter(*this, other);
}

void CarCollision::OnTriggerExit(Collider* other) {
    if (listener && other) listener->CarTriggerExit(*this, other);
}

bool CarCollision::ReadImpact(const Collision& c, CarImpact& impact) const {
    if (c.contacts.empty() || (c.collider && c.collider->isTrigger)) return false;
    Vec3 normal, point;
    for (const ContactPoint& p : c.contacts) normal += p.normal, point += p.point;
    // Opposing contact normals can cancel out, leaving no direction to normalise.
    if (normal.SqrMagnitude() < 1e-8f) return false;
    normal = normal.Normalized();
    // Ground and kerbs push up from below: a landing is no crash.
    if (normal.y > 0.7f) return false;
    // The normal points towards the car, so an approach has a negative dot product: -8 gives a
    // closing speed of 8.
    const float closing = -Vec3::Dot(c.relativeVelocity, normal);
    if (!(closing >= hardImpactSpeed)) return false;
    impact.point = point / static_cast<float>(c.contacts.size());
    impact.normal = normal;
    impact.speed = closing;
    impact.impulse = c.impulse.Magnitude();
    impact.other = c.gameObject;
    return true;
}

void CarCollision::Rebound(const Collision& c, const CarImpact& impact) {
    if (!rigid_ || rigid_->isKinematic) return;
    const PhysicsMaterial* surface =
        c.collider && c.collider->material ? c.collider->material.get() : nullptr;
    const float e = std::clamp(std::max(bounce, surface ? surface->bounciness : 0.0f), 0.0f, 0.9f);
    Rigidbody* other = c.rigidbody && !c.rigidbody->isKinematic ? c.rigidbody : nullptr;
    const Vec3 otherVelocity = other ? other->velocity() : Vec3{};
    // The solver has ended the closing; what is missing of the rebound is added along the normal,
    // shared by the two bodies as their masses would share it.
    const float apart = Vec3::Dot(rigid_->velocity() - otherVelocity, impact.normal);
    // With e 0.3, a hit at 10 m/s and no separation yet, 3 m/s is missing. A car of 1000 against a
    // body of 500 takes a third, 1 m/s, and the body 2 m/s the other way.
    const float missing = e * impact.speed - apart;
    if (!(missing > 0)) return;
    const float mine = rigid_->mass, theirs = other ? other->mass : 0;
    const float myShare = other ? theirs / (mine + theirs) : 1;
    rigid_->SetVelocity(rigid_->velocity() + impact.normal * (missing * myShare));
    if (other) other->SetVelocity(otherVelocity - impact.normal * (missing * (1 - myShare)));
}

void CarCollision::OnCollisionEnter(const Collision& collision) {
    if (CarHub::menu) return;
    CarImpact impact;
    if (ReadImpact(collision, impact)) {
        Rebound(collision, impact);
        ++impacts;
        if (listener) listener->CarImpacted(*this, impact);
    }
    // Crashes count on the ground too, but touched is only for contacts in the air.
    if (grounded) return;
    if (collision.gameObject && collision.gameObject->tag == "destructibleProp") return;
    touched = true;
}

}  // namespace nl
