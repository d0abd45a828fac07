#pragma once
// The car's collision dispatcher: each physics step it tracks whether the car stands on its wheels
// or is in the air (jump scoring and the airborne stabiliser read it), and it notes contacts made
// in the air.
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class VehicleController;
class Rigidbody;

class CarCollision : public Component {
public:
    bool grounded = false;           // a new car starts in the air
    bool firstTimeGrounded = false;  // landed at least once since creation; never cleared
    bool touched = false;            // hit something while airborne
    VehicleController* carController = nullptr;
    Vec3 jumpedPoint;  // where the car last took off

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // One step of the two-state machine from the wheels' contact: both down lands, both up takes off.
    void TrackGround(bool frontDown, bool rearDown);

private:
    Rigidbody* rigid_ = nullptr;
};

}  // namespace nl
