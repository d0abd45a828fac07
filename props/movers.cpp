/*
 * Moves props in two ways. The platform and hammer start one endless tween and do no work per
 * frame, while the others add a small turn on each physics step or frame.
 */
#include "props/movers.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/tween/tweening.h"

namespace nl {

// The end point is taken from the local position at this moment, so the platform must already be
// in place. The default movingTime of 2 gives 3 s each way.
void PlatformMover::Start() {
    Tweening::MoveTo(gameObject, transform->localPosition() + moveDistance, movingTime * 1.5f,
                     "easeInOutCubic", TweenSpace::Local, false, TweenLoop::PingPong);
}

void PlatformMover::Configure(const ComponentData& d) {
    d.Read("moveDistance", moveDistance);
    d.Read("movingTime", movingTime);
    if (movingTime <= 0) d.Fail("movingTime", "a positive number of seconds");
}

void HammerMover::Start() {
    Tweening::RotateTo(gameObject, {0, 0, rotateZ}, 3.0f, "easeInOutQuad", TweenSpace::Local, false,
                       TweenLoop::PingPong);
}

void HammerMover::Configure(const ComponentData& d) { d.Read("rotateZ", rotateZ); }

void RigidbodyRotator::Awake() {
    // A body assigned beforehand is kept.
    if (!rb) rb = gameObject->GetComponent<Rigidbody>();
}

void RigidbodyRotator::FixedUpdate() {
    if (!rb) return;
    // A velocity of 90 with a 0.02 s step turns 90 * 0.7 * 0.02 = 1.26 degrees.
    dr = Quat::Euler(velocity * (0.7f * Time::fixedDeltaTime));
    rb->MoveRotation(rb->rotation() * dr);
}

void RigidbodyRotator::Configure(const ComponentData& d) { d.Read("velocity", velocity); }

// useUnscaledTime matters only for world spins; the local branch does not look at it.
void RotateSceneObject::LateUpdate() {
    if (local)
        transform->Rotate(rot_speed * Time::unscaledDeltaTime, Space::Self);
    else
        transform->Rotate(rot_speed * (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime),
                          Space::World);
}

void RotateSceneObject::Configure(const ComponentData& d) {
    d.Read("rot_speed", rot_speed);
    d.Read("local", local);
    d.Read("useUnscaledTime", useUnscaledTime);
}

// The angle is per step and not scaled by time, so changing the physics step changes the rate:
// speed 1 at 50 steps a second is 50 degrees a second.
void BasicTurner::FixedUpdate() { transform->Rotate({speed, 0, 0}, Space::Self); }

void BasicTurner::Configure(const ComponentData& d) { d.Read("speed", speed); }

void bomsphere::Update() {
    // Asked every frame; the first request stands, so the object goes 0.5 s after its first frame.
    if (scheduled_) return;
    scheduled_ = true;
    scene().Destroy(gameObject, 0.5f);
}

}  // namespace nl
