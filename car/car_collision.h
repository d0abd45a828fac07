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
class SceneObject;

// A hard hit on something beside the road (a wall, a box, another car), as the car met it.
struct CarImpact {
    Vec3 point;                    // where the two touched
    Vec3 normal;                   // out of what was hit, towards the car
    float speed = 0;               // closing speed along the normal before the hit, m/s
    float impulse = 0;             // what the hit took out of the car's momentum, N s
    SceneObject* other = nullptr;  // what was hit
};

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
    // A hard hit: the scene's sound, sparks and shake; the bounce is already given.
    virtual void CarImpacted(CarCollision& car, const CarImpact& impact) {}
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
    // Reads a contact as a crash; false for the ground, a touch or a graze.
    bool ReadImpact(const Collision& collision, CarImpact& impact) const;
    VehicleController* carController = nullptr;
    Vec3 jumpedPoint;           // where the car last took off
    float hardImpactSpeed = 5;  // m/s closing speed from which a hit is a crash (bounce, sound, sparks)
    // The share of the closing speed a crash gives back, against a surface with less bounce of its
    // own: a body's panels and bumpers spring back, they do not stick to the wall.
    float bounce = 0.3f;
    int impacts = 0;  // crashes so far (tests, telemetry)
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
    // Gives the car (and a loose body it hit, by their masses) the rebound the surfaces' bounce leaves.
    void Rebound(const Collision& collision, const CarImpact& impact);
};

}  // namespace nl
