#pragma once
// The car's collision dispatcher: each physics step it tracks whether the car stands on its wheels
// or is in the air (jump scoring and the airborne stabiliser read it), it notes contacts made in the
// air, and it hands every trigger volume the car enters or leaves, and each landing and take-off, to
// the scene's listener (the world controller's trigger handling; nothing in the garage or arena).
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class VehicleController;
class Rigidbody;
class CarCollision;

// What a scene does with the car's triggers; set on CarCollision::listener by the scene's controller.
class CarTriggerListener {
public:
    virtual ~CarTriggerListener() = default;
    virtual void CarTriggerEnter(CarCollision& car, Collider* volume) = 0;
    virtual void CarTriggerExit(CarCollision& car, Collider* volume) = 0;
    virtual void CarLanded(CarCollision& car) {}
    virtual void CarTookOff(CarCollision& car) {}
    // The game put the car somewhere (a reset, a rescue, a start line): a jump in progress is void.
    virtual void CarPlaced(CarCollision& car) {}
};

class CarCollision : public Component {
public:
    bool grounded = false;           // a new car starts in the air
    bool firstTimeGrounded = false;  // landed at least once since creation; never cleared
    bool touched = false;            // hit something while airborne
    bool placed = false;             // put down by the game and not yet settled on its wheels
    // Physics steps on both axles that settle a placed car: the wheels' contact of the step after a
    // teleport is the old spot's, and a car put down a little high bounces once before it stands.
    static constexpr int kPlacedSettleSteps = 10;
    VehicleController* carController = nullptr;
    Vec3 jumpedPoint;  // where the car last took off
    CarTriggerListener* listener = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // One step of the two-state machine from the wheels' contact: both down lands, both up takes off.
    void TrackGround(bool frontDown, bool rearDown);
    // The car was teleported, placed, rescued or reset: whatever drop or settle follows is no jump,
    // and the car takes off again only after it has stood on its wheels.
    void Placed();
    Rigidbody* rigid() const { return rigid_; }

private:
    Rigidbody* rigid_ = nullptr;
    int settledSteps_ = 0;
};

}  // namespace nl
