/*
 * Watches a car's height and tilt each physics step and, on a fall, a long roll-over or the reset
 * key, moves it to the pose that roadAt supplies. Every route goes through ResetToRoad, which
 * changes nothing unless roadAt is set and returns true. On success it moves the car, clears the
 * timer, and then tells the collision component and the onReset listener.
 */
#include "props/road_reset.h"

#include "car/car_collision.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

void RoadReset::Configure(const ComponentData& d) {
    d.Read("groundY", groundY);
    d.Read("fallDepth", fallDepth);
    d.Read("upsideDownSeconds", upsideDownSeconds);
    d.Read("lift", lift);
    d.Read("readKey", readKey);
}

void RoadReset::Awake() {
    for (SceneObject* o = gameObject; o && !body_; o = o->parent()) body_ = o->GetComponent<Rigidbody>();
}

bool RoadReset::Fallen() const { return transform->position().y < groundY - fallDepth; }

bool RoadReset::ResetToRoad() {
    RoadPose pose;
    if (!roadAt || !roadAt(transform->position(), pose)) return false;
    Vec3 flat{pose.forward.x, 0, pose.forward.z};
    // A direction with almost no horizontal part cannot be normalised, so the car faces world z
    // instead.
    if (flat.SqrMagnitude() < 1e-8f) flat = {0, 0, 1};
    const Vec3 at = pose.position + Vec3{0, lift, 0};
    const Quat facing = Quat::LookRotation(flat.Normalized());
    if (body_) {
        // Through the body, so that a component steering the body this step starts from the new pose.
        body_->MovePosition(at);
        body_->MoveRotation(facing);
        // Otherwise the car would keep the speed of its fall after being placed.
        body_->SetVelocity({});
        body_->SetAngularVelocity({});
    } else {
        transform->SetPositionAndRotation(at, facing);
    }
    upsideDownTime_ = 0;
    ++resets;
    for (SceneObject* o = gameObject; o; o = o->parent())
        if (CarCollision* cc = o->GetComponent<CarCollision>()) {
            cc->Placed();
            break;
        }
    if (onReset) onReset();
    return true;
}

void RoadReset::Update() {
    if (!readKey) return;
    if (Input::GetKeyDown(kResetKey)) ResetToRoad();
}

void RoadReset::FixedUpdate() {
    // up().y is the cosine of the tilt, so 0.3 means about 73 degrees from upright; one step above
    // that restarts the count.
    upsideDownTime_ = transform->up().y < 0.3f ? upsideDownTime_ + Time::fixedDeltaTime : 0;
    if (Fallen() || upsideDownTime_ > upsideDownSeconds) {
        // Read before the reset, which moves the car and would spoil the reason logged.
        const bool fell = Fallen();
        if (ResetToRoad())
            Log(std::string("road reset: ") + gameObject->name + (fell ? " fell off" : " lay upside down") +
                "; back on the road");
    }
}

}  // namespace nl
