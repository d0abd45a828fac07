/*
 * Moves the car back to a usable pose, on request or when it is lost or stuck. Update sends a car
 * outside the world straight to PutOnNearestRoad, while an overturned or wedged one must first use
 * up the time limit. Both resets go through TeleportCar and set resetingCar, which keeps
 * StuntScoring::Step from counting the move as a jump.
 */
#include "world/road_reset.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "car/car_collision.h"
#include "world/map/world_map.h"
#include "world/menu_controller.h"

namespace nl {

// The car must not be null; without a Rigidbody only the transform is set.
void TeleportCar(SceneObject* car, const Vec3& position, const Quat& rotation) {
    // The body is moved, not only the transform: physics writes the body's pose back every step.
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
        rb->MoveRotation(rotation);
        rb->MovePosition(position);
    }
    car->transform.SetPositionAndRotation(position, rotation);
}

void RoadReset::ResetCar() {
    CarCollision* cc = TheManager::carCollision;
    SceneObject* car = mc_.Car();
    if (!cc || !car || !(cc->touched || cc->grounded)) return;
    mc_.resetingCar = true;
    const Vec3 f = car->transform.rotation() * Vec3::Forward();
    // Only the heading is kept, with pitch and roll dropped: a nose pointing along +x gives 90
    // degrees.
    const float yaw = std::atan2(f.x, f.z) / kDeg2Rad;
    TeleportCar(car, car->transform.position() + Vec3{0, 3, 0}, Quat::Euler(0, yaw, 0));
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) rb->SetAngularVelocity({});
    cc->touched = false;
}

void RoadReset::PutOnNearestRoad() {
    SceneObject* car = mc_.Car();
    if (!car) return;
    const WorldMap& map = WorldMap::Get();
    const Vec3 at = car->transform.position();
    RoadPoint road = map.NearestRoad(at);
    if (road.road < 0) return;
    Vec3 dir = road.direction;
    const Vec3 f = car->transform.rotation() * Vec3::Forward();
    // A negative dot product means the road runs against the car, so a car heading +z on a road
    // towards -z has it flipped and gets yaw 0.
    if (f.x * dir.x + f.z * dir.z < 0) dir = dir * -1.0f;
    const float yaw = std::atan2(dir.x, dir.z) / kDeg2Rad;
    // Put back at the same spot again soon after: something there holds the car, so move on along the road.
    Vec3 to = road.position;
    if (Time::time - lastResetTime_ < 20 && Vec3::Distance(to, lastResetAt_) < 12) {
        // Repeats in a row move it 25, 50, then 75 along the road. The height is read again
        // because the ground there may differ.
        to = to + dir * (25.0f * ++repeats_);
        to.y = map.GroundHeight(to.x, to.z);
    } else {
        repeats_ = 0;
    }
    lastResetTime_ = Time::time;
    lastResetAt_ = road.position;
    TeleportCar(car, to + Vec3{0, 1.0f, 0}, Quat::Euler(0, yaw, 0));
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        // RestartZone or a no-gravity zone may have left gravity off.
        rb->useGravity = true;
    }
    mc_.resetingCar = true;
    if (CarCollision* cc = TheManager::carCollision) cc->touched = false;
    stuckSeconds = 0;
    ++automaticResets;
}

void RoadReset::Update(float dt) {
    SceneObject* car = mc_.Car();
    VehicleController* c = mc_.carController;
    if (!car || !c || dt <= 0) return;
    const Vec3 p = car->transform.position();
    const MapRect b = WorldMap::Get().bounds;
    // Tested separately because comparisons with NaN are false, so a broken position would pass as
    // inside the bounds.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!finite || p.y < -30 || p.x < b.x0 - 20 || p.x > b.x1 + 20 || p.z < b.z0 - 20 || p.z > b.z1 + 20) {
        PutOnNearestRoad();
        return;
    }
    // An up.y below 0.3 is a tilt of more than about 72 degrees.
    const bool upsideDown = (car->transform.rotation() * Vec3::Up()).y < 0.3f;
    const bool wedged = (std::fabs(c->speed) < 2 && c->gasInput > 0.5f) || p.y < -3;
    // One good frame sets the timer back to 0, so the trouble has to last without a break.
    stuckSeconds = upsideDown || wedged ? stuckSeconds + dt : 0;
    if (stuckSeconds > stuckLimit) PutOnNearestRoad();
}

}  // namespace nl
