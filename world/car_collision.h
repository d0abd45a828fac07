#pragma once
// The car's collision dispatcher: each physics step it tracks whether the car stands on its wheels
// or is in the air (jump scoring and the airborne stabiliser read it), it notes contacts made in the
// air, and it hands every trigger volume the car enters or leaves to the world controller by the
// volume's tag.
#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class VehicleController;
class Rigidbody;
class MenuController;
class SceneObject;
struct Template;

class CarCollision : public Component {
public:
    bool grounded = false;           // a new car starts in the air
    bool firstTimeGrounded = false;  // landed at least once since creation; never cleared
    bool touched = false;            // hit something while airborne
    VehicleController* carController = nullptr;
    MenuController* menuController = nullptr;  // set by the world controller on start
    SceneObject* boosterObject = nullptr;
    SceneObject* g = nullptr;  // the last object a trigger spawned
    Vec3 jumpedPoint;          // where the car last took off
    // Tags seen, for tests and telemetry: the last volume entered.
    std::string lastTag;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // One step of the two-state machine from the wheels' contact: both down lands, both up takes off.
    void TrackGround(bool frontDown, bool rearDown);

private:
    Rigidbody* rigid_ = nullptr;
    void BoxSmash(SceneObject* box, const char* templatePath);
    void Explosion(SceneObject* charge, float force);
};

}  // namespace nl
