/*
 * Moves three kinds of race camera, mostly in LateUpdate so that they follow where the target has
 * got to in the frame. The dolly closes in on its goal, then notifies its manager and switches
 * itself off; the driver camera copies its target's position and eases its rotation; the chase
 * camera trails its target or only turns towards it.
 */
#include "race/race_cameras.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/ui_manager.h"

namespace nl {

void StartingGridDollyCam::Awake() {
    resetPosition = transform->position();
    resetRotation = transform->rotation();
}

// Each enabling replays the shot from the pose that Awake saved.
void StartingGridDollyCam::OnEnable() {
    transform->SetPositionAndRotation(resetPosition, resetRotation);
    lookAtTarget = false;
}

void StartingGridDollyCam::LateUpdate() {
    if (!target) return;
    const Vec3 goal = target->position() + target->rotation() * targetOffSet;
    // Measured before the move, so the look and stop tests below use the distance at the start of
    // the frame.
    const float d = Vec3::Distance(transform->position(), goal);
    transform->SetPosition(
        Vec3::MoveTowards(transform->position(), goal, std::min(d, speed * Time::deltaTime)));
    if (d < lookDistance) lookAtTarget = true;
    if (lookAtTarget) transform->LookAt(target->position());
    if (d < stopDistance) {
        if (camManager) camManager->IniciaStartGird();
        gameObject->SetActive(false);
    }
}

void StartingGridDollyCam::Configure(const ComponentData& d) {
    if (SceneObject* t = d.Object("target")) target = &t->transform;
    d.Read("speed", speed);
    d.Read("stopDistance", stopDistance);
    d.Read("lookDistance", lookDistance);
    d.Read("lookAtTarget", lookAtTarget);
    d.Read("targetOffSet", targetOffSet);
}

void DriverCam::Start() {
    if (!target) return;
    cam = gameObject->GetComponent<Camera>();
    transform->SetPosition(target->position());
    if (cam) defaultFOV = cam->fieldOfView;
}

void DriverCam::FixedUpdate() {
    if (!target) return;
    transform->SetRotation(Quat::Slerp(transform->rotation(), target->rotation(),
                                       rotationalDamping * virtualSensitivy * Time::deltaTime));
    // The view widens with speed up to 50 degrees: from 40, a speed of 5 gives 45, and 10 or more
    // gives 50.
    if (cam && car) cam->fieldOfView = std::min(defaultFOV + car->CurrentSpeed(), 50.0f);
}

void DriverCam::LateUpdate() {
    if (target) transform->SetPosition(target->position());
}

void DriverCam::Configure(const ComponentData& d) {
    if (SceneObject* t = d.Object("target")) target = &t->transform;
    if (SceneObject* c = d.Object("car")) {
        car = c->GetComponent<CarEngine>();
        if (!car) d.Fail("car", "the path of an object with a CarEngine");
    }
    d.Read("rotationalDamping", rotationalDamping);
    d.Read("virtualSensitivy", virtualSensitivy);
}

void RaceChaseCam::LateUpdate() {
    if (!target) return;
    if (!trackside) {
        Vec3 flat = target->forward();
        // Dropping the vertical part keeps the camera at its set height and distance when the car
        // pitches.
        flat.y = 0;
        flat = flat.Normalized();
        const Vec3 goal = target->position() - flat * distance + Vec3{0, height, 0};
        // With damping 6 and a frame of 1/60 s, the camera covers a tenth of the remaining gap.
        transform->SetPosition(Vec3::Lerp(transform->position(), goal, damping * Time::deltaTime));
    }
    transform->LookAt(target->position() + Vec3{0, 0.8f, 0});
}

void RaceChaseCam::Configure(const ComponentData& d) {
    if (SceneObject* t = d.Object("target")) target = &t->transform;
    d.Read("distance", distance);
    d.Read("height", height);
    d.Read("damping", damping);
    d.Read("trackside", trackside);
}

}  // namespace nl
