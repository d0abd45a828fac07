/*
 * Turns the car's movement into a smoothed speed and a distance along the route. Start zeroes the
 * progress and looks for a route if none is set. Each Update places the look-ahead target from the
 * progress of the frame before, and only then advances that progress.
 */
#include "race/track_manager.h"

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

void TrackManager::Start() {
    progressDistance = 0;
    lastPosition = transform->position();
    if (!waypointManager) waypointManager = scene().FindComponent<WaypointManager>();
}

void TrackManager::Update() {
    const Vec3 here = transform->position();
    if (Time::deltaTime > 0) {
        // Measured over the frame that moved the car (not the physics step), so the reading is the
        // car's speed at any frame rate.
        const float measured = Vec3::Distance(lastPosition, here) / Time::deltaTime;
        // The blend weight is the frame time: a 0.02 s frame closes 2% of the gap, and one of a
        // second or more takes the measured value whole.
        speed = speed + (measured - speed) * mathf::Clamp01(Time::deltaTime);
    }
    if (waypointManager && waypointManager->CanSample()) {
        if (target) {
            // With the default offsets, 50 m/s puts this point 10 m past the progress and the
            // speed point 20 m past it.
            targetPoint = waypointManager->GetRoutePoint(progressDistance + lato + latf * speed);
            speedPoint = waypointManager->GetRoutePoint(progressDistance + laso + lasf * speed);
            target->SetPosition(targetPoint.position);
            if (speedPoint.direction.SqrMagnitude() > 0)
                target->SetRotation(Quat::LookRotation(speedPoint.direction));
        }
        progressPoint = waypointManager->GetRoutePoint(progressDistance);
        const Vec3 delta = progressPoint.position - here;
        // A negative dot product means the car has passed the progress point. Half the gap is
        // added, so 4 m ahead gives 2 m now and the rest over later frames.
        if (Vec3::Dot(delta, progressPoint.direction) < 0) progressDistance += delta.Magnitude() * 0.5f;
    }
    lastPosition = here;
}

void TrackManager::Configure(const ComponentData& d) {
    d.Read("lato", lato);
    d.Read("latf", latf);
    d.Read("laso", laso);
    d.Read("lasf", lasf);
    d.Read("cName", cName);
    if (SceneObject* t = d.Object("target")) target = &t->transform;
}

}  // namespace nl
