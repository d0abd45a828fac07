/*
 * Slows a car that strays too far from the route line. Each physics step samples the route around
 * the car's progress, takes the nearest distance and, beyond the road's half width, pushes against
 * the horizontal velocity.
 */
#include "race/grass_drag.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "race/car_engine.h"
#include "race/track_manager.h"
#include "race/waypoint_manager.h"

namespace nl {

void GrassDrag::Awake() {
    car_ = gameObject->GetComponent<CarEngine>();
    tracker_ = gameObject->GetComponent<TrackManager>();
}

// Without a usable route the result is 0, which counts as on the road. Height is ignored, and
// searchStep must be above zero or the loop would not end.
float GrassDrag::DistanceFromRoute() const {
    WaypointManager* route = tracker_ ? tracker_->waypointManager : nullptr;
    if (!route || !route->CanSample()) return 0;
    const Vec3 p = transform->position();
    float best = 1e30f;
    for (float s = tracker_->progressDistance - searchBehind; s <= tracker_->progressDistance + searchAhead;
         s += searchStep) {
        const Vec3 q = route->GetRoutePosition(s);
        const float dx = p.x - q.x, dz = p.z - q.z;
        best = std::min(best, dx * dx + dz * dz);
    }
    // Samples every searchStep metres: the nearest one can be off the line by up to half a step.
    return std::sqrt(best);
}

void GrassDrag::FixedUpdate() {
    Rigidbody* rb = car_ ? car_->body() : nullptr;
    if (!rb || !car_->start) return;
    offset = DistanceFromRoute();
    onGrass = offset > trackHalfWidth + searchStep * 0.5f;
    if (!onGrass) return;
    Vec3 v = rb->velocity();
    v.y = 0;
    const float speed = v.Magnitude();
    if (speed < 0.5f) return;
    // At 20 m/s the defaults give 1.5 + 0.006 * 400 = 3.9 m/s².
    const float decel = rolling + drag * speed * speed;
    rb->AddForce(v / speed * (-decel), ForceMode::Acceleration);
}

}  // namespace nl
