/*
 * Puts the car back where it can drive when it leaves the map, sinks into terrain or gets stuck.
 * Update checks these each step: a car out of bounds goes to the nearest road at once, a sunken
 * one is lifted on the spot, and a wedged one goes to the road once stuckSeconds passes
 * stuckLimit. RoadNear picks the pose for both ways onto the road, the RoadReset component set up
 * by Attach and the direct teleport used without one. ResetCar is separate and rights the car
 * where it is.
 */
#include "world/car_rescue.h"

#include <algorithm>
#include <cmath>

#include "car/car_camera.h"
#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "props/road_reset.h"
#include "world/map/world_map.h"
#include "world/world_state.h"

namespace nl {

void TeleportCar(SceneObject* car, const Vec3& position, const Quat& rotation, bool placed) {
    // The body is moved, not only the transform: physics writes the body's pose back every step.
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
        rb->MoveRotation(rotation);
        rb->MovePosition(position);
    }
    car->transform.SetPositionAndRotation(position, rotation);
    // A false placed skips this notice; KeepAboveTerrain passes false because it only nudges the
    // car upwards.
    if (CarCollision* cc = placed ? car->GetComponent<CarCollision>() : nullptr) cc->Placed();
}

// An existing RoadReset is reused, so attaching the same car twice adds no second one. Its
// callbacks capture this object, which must therefore outlive their use.
void CarRescue::Attach(SceneObject* car) {
    if (!car) return;
    roadReset = car->GetComponent<RoadReset>();
    if (!roadReset) roadReset = car->AddComponent<RoadReset>();
    roadReset->roadAt = [this](const Vec3& near, RoadPose& pose) { return RoadNear(near, pose); };
    roadReset->onReset = [this] {
        world_.resetingCar = true;
        if (CarCollision* cc = TheManager::carCollision) cc->touched = false;
        if (Rigidbody* rb = world_.carController ? world_.carController->rigid() : nullptr)
            rb->useGravity = true;
        stuckSeconds = 0;
        ++automaticResets;
        // The chase camera starts behind the car on its new pose, not swinging round from the old one.
        if (CarCamera* cam = TheManager::carCamera) cam->ChangeMode(cam->mode);
    };
    // The water's floor lies 8 m down: sinking is the restart zones' and this watcher's to handle.
    roadReset->fallDepth = 20;
    roadReset->lift = 1;
}

void CarRescue::ResetCar() {
    CarCollision* cc = TheManager::carCollision;
    SceneObject* car = world_.Car();
    // A car that is in the air and has hit nothing is left alone.
    if (!cc || !car || !(cc->touched || cc->grounded)) return;
    world_.resetingCar = true;
    const Vec3 f = car->transform.rotation() * Vec3::Forward();
    // Only the heading is kept, so pitch and roll are dropped: a forward of (1, 0, 0) gives a yaw
    // of 90 degrees.
    const float yaw = std::atan2(f.x, f.z) / kDeg2Rad;
    TeleportCar(car, car->transform.position() + Vec3{0, 3, 0}, Quat::Euler(0, yaw, 0));
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) rb->SetAngularVelocity({});
    cc->touched = false;
}

bool CarRescue::RoadNear(const Vec3& near, RoadPose& pose) {
    const WorldMap& map = WorldMap::Get();
    const RoadPoint road = map.NearestRoad(near);
    if (road.road < 0) return false;
    Vec3 dir = road.direction;
    if (SceneObject* car = world_.Car()) {
        const Vec3 f = car->transform.rotation() * Vec3::Forward();
        // A negative dot product means the car faces against the road's direction, so the
        // direction is turned to keep its way of travel.
        if (f.x * dir.x + f.z * dir.z < 0) dir = dir * -1.0f;
    }
    // Put back at the same spot again soon after: something there holds the car, so move on along the road.
    Vec3 to = road.position;
    // Both points compared are the road points before any shift, as lastResetAt_ stores
    // road.position. The first repeat within 20 seconds and 12 m moves 25 m on, the second 50 m; a
    // reset elsewhere or later starts the count over.
    if (Time::time - lastResetTime_ < 20 && Vec3::Distance(to, lastResetAt_) < 12) {
        to = to + dir * (25.0f * ++repeats_);
    } else {
        repeats_ = 0;
    }
    // On the middle of the lane that runs the way the car faces, not on the centre line.
    const float offset = map.roads[road.road].LaneOffset();
    // This is the driver's right: facing +z, an offset of 2 moves the car 2 m towards +x; facing
    // -z, towards -x.
    to = to + Vec3{dir.z, 0, -dir.x} * offset;
    // The height is read last, since both shifts change x and z.
    to.y = map.GroundHeight(to.x, to.z);
    lastResetTime_ = Time::time;
    lastResetAt_ = road.position;
    pose.position = to;
    pose.forward = dir;
    return true;
}

void CarRescue::PutOnNearestRoad() {
    if (roadReset) {
        roadReset->ResetToRoad();
        return;
    }
    // Without a RoadReset the same bookkeeping is done here: the flag, the cleared timer and the
    // count.
    SceneObject* car = world_.Car();
    RoadPose pose;
    if (!car || !RoadNear(car->transform.position(), pose)) return;
    TeleportCar(car, pose.position + Vec3{0, 1, 0}, Quat::LookRotation(pose.forward));
    world_.resetingCar = true;
    stuckSeconds = 0;
    ++automaticResets;
}

void CarRescue::KeepAboveTerrain() {
    SceneObject* car = world_.Car();
    if (!car) return;
    const Vec3 p = car->transform.position();
    for (TerrainCollider* t : car->scene().FindComponents<TerrainCollider>()) {
        const Vec3 local = t->transform->InverseTransformPoint(p);
        // Terrains not under the car are passed over; the first one that is decides, and the
        // search ends there.
        if (local.x < 0 || local.z < 0 || local.x > t->size.x || local.z > t->size.z) continue;
        const float ground = t->SampleHeight(p);
        // With ground at 10 and a limit of 1, a car at 9.2 is left alone, while one at 8.9 is put
        // at 10.1.
        if (p.y >= ground - terrainSinkLimit) return;
        TeleportCar(car, {p.x, ground + 0.1f, p.z}, car->transform.rotation(), false);
        if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
            Vec3 v = rb->velocity();
            // Downward speed is dropped so the car doesn't sink straight back; upward and sideways
            // speed stay.
            v.y = std::max(v.y, 0.0f);
            rb->SetVelocity(v);
        }
        ++terrainLifts;
        return;
    }
}

void CarRescue::Update(float dt) {
    SceneObject* car = world_.Car();
    VehicleController* c = world_.carController;
    if (!car || !c || dt <= 0) return;
    const Vec3 p = car->transform.position();
    const MapRect b = WorldMap::Get().bounds;
    // Tested on its own because comparisons with NaN are false, so the bounds checks alone would
    // let such a position through.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!finite || p.y < -30 || p.x < b.x0 - 20 || p.x > b.x1 + 20 || p.z < b.z0 - 20 || p.z > b.z1 + 20) {
        PutOnNearestRoad();
        return;
    }
    KeepAboveTerrain();
    // Wedged means nearly still with more than half gas, or below -3. The height was read before
    // KeepAboveTerrain, so a car lifted in this step is still judged by its old one.
    const bool wedged = (std::fabs(c->speed) < 2 && c->gasInput > 0.5f) || p.y < -3;
    // The time must be unbroken: a single step that isn't wedged starts it again from zero.
    stuckSeconds = wedged ? stuckSeconds + dt : 0;
    if (stuckSeconds > stuckLimit) PutOnNearestRoad();
}

}  // namespace nl
