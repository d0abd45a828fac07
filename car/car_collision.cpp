#include "car/car_collision.h"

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
        settledSteps_ = frontDown && rearDown ? settledSteps_ + 1 : 0;
        if (settledSteps_ >= kPlacedSettleSteps) placed = false;
    }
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

void CarCollision::OnCollisionEnter(const Collision& collision) {
    if (CarHub::menu || grounded) return;
    if (collision.gameObject && collision.gameObject->tag == "destructibleProp") return;
    touched = true;
}

}  // namespace nl
