/*
 * Each physics step turns the tracker's look-ahead target into a steering input and the speed
 * profile into throttle or brake, and hands both to the car's engine. The profile is computed from
 * the route's bends when the driver starts, or in a later step if it is still empty. Grip, braking
 * and top speed are baked into it, while pace scales the value read from it, so a new pace needs
 * no rebuild. The same step watches for a stuck, overturned or lost car and puts it back on the
 * route before steering.
 */
#include "race/race_driver.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/track_manager.h"

namespace nl {

void RaceDriver::Awake() {
    car = gameObject->GetComponent<CarEngine>();
    tracker = gameObject->GetComponent<TrackManager>();
}

void RaceDriver::Start() {
    rivals.clear();
    for (CarEngine* other : scene().FindComponents<CarEngine>())
        if (other != car) rivals.push_back(other);
    if (profile.empty()) BuildProfile();
}

// Leaves the profile empty when no route can be sampled; FixedUpdate then tries again, and
// ProfileSpeed answers topSpeed meanwhile.
void RaceDriver::BuildProfile() {
    profile.clear();
    WaypointManager* route = tracker ? tracker->waypointManager : nullptr;
    if (!route) route = scene().FindComponent<WaypointManager>();
    if (!route || !route->CanSample()) return;
    if (route->Length == 0) route->GetRoutePosition(0);
    const float length = route->Length;
    lastRouteLength_ = length;
    // The step is stretched so that whole samples close the loop: 1003 m at 5 m gives 200 samples
    // of 5.015 m.
    const int n = std::max(8, static_cast<int>(length / profileStep));
    const float step = length / n;
    profile.assign(n, topSpeed);
    // Directions are compared at least 4 m either side, so a tiny step does not turn small kinks
    // into sharp corners.
    const float h = std::max(step, 4.0f);
    for (int k = 0; k < n; ++k) {
        const float s = k * step;
        const Vec3 a = route->GetRoutePoint(s - h).direction, b = route->GetRoutePoint(s + h).direction;
        const float angle = Vec3::Angle(a, b) * kDeg2Rad;
        const float curvature = angle / (2 * h);
        // Corner speed is the root of grip times gravity over curvature: a 50 m radius at 1.1 g
        // allows about 23 m/s. Near-zero curvature counts as straight, which also avoids dividing
        // by zero.
        if (curvature > 1e-4f) profile[k] = std::min(topSpeed, std::sqrt(grip * 9.81f / curvature));
    }
    // Brake in time for what comes: twice round the loop so the last corner reaches the first samples.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = n - 1; k >= 0; --k) {
            const float next = profile[(k + 1) % n];
            // With 20 m/s at the next sample, 7 m/s² and a 5 m step, this sample may be at most
            // 21.7 m/s.
            profile[k] = std::min(profile[k], std::sqrt(next * next + 2 * brakeDecel * step));
        }
}

float RaceDriver::ProfileSpeed(float dist) const {
    if (profile.empty() || lastRouteLength_ <= 0) return topSpeed;
    const int n = static_cast<int>(profile.size());
    // Wraps any distance onto the loop: with 200 samples on 1000 m, 997.5 m gives 199.5, halfway
    // between the last sample and the first.
    const float x = mathf::Repeat(dist, lastRouteLength_) / lastRouteLength_ * n;
    const int k = static_cast<int>(x) % n;
    return mathf::LerpUnclamped(profile[k], profile[(k + 1) % n], x - std::floor(x));
}

void RaceDriver::PutBackOnRoute() {
    WaypointManager* route = tracker ? tracker->waypointManager : nullptr;
    if (!route || !route->CanSample()) return;
    RoutePoint p = route->GetRoutePoint(tracker->progressDistance);
    // Without a direction there is no heading to face, so the car stays where it is.
    if (p.direction.SqrMagnitude() == 0) return;
    Vec3 right = Vec3::Cross(Vec3::Up(), p.direction).Normalized();
    transform->SetPositionAndRotation(p.position + right * laneOffset + Vec3{0, 0.6f, 0},
                                      Quat::LookRotation(p.direction));
    if (Rigidbody* rb = car ? car->body() : nullptr) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    tracker->lastPosition = transform->position();
    // Cleared so that the next step does not reset the car again at once.
    stuckTime_ = upsideDownTime_ = 0;
    ++resets;
}

void RaceDriver::FixedUpdate() {
    if (!car || !tracker) return;
    if (profile.empty()) BuildProfile();
    const float dt = Time::fixedDeltaTime;
    const float v = car->GetCurrentMPS();

    if (car->start) {
        stuckTime_ = std::fabs(v) < 1.5f ? stuckTime_ + dt : 0;
        // An up vector below 0.3 means a lean of more than about 72 degrees.
        upsideDownTime_ = transform->up().y < 0.3f ? upsideDownTime_ + dt : 0;
        WaypointManager* route = tracker->waypointManager;
        bool lost = route && route->CanSample() &&
                    Vec3::Distance(tracker->progressPoint.position, transform->position()) > lostDistance;
        if (stuckTime_ > stuckSeconds || upsideDownTime_ > 2 || lost) PutBackOnRoute();
    }

    // Aim at the look-ahead target, kept to the lane, sidestepping a car close in front.
    Vec3 aim =
        tracker->target ? tracker->target->position() : transform->position() + transform->forward() * 10.0f;
    Vec3 aimDir = tracker->target ? tracker->target->forward() : transform->forward();
    Vec3 right = Vec3::Cross(Vec3::Up(), aimDir).Normalized();
    float offset = laneOffset;
    float speedCap = 1e9f;
    for (CarEngine* other : rivals) {
        if (!other->isActiveAndEnabled()) continue;
        Vec3 rel = transform->InverseTransformPoint(other->transform->position());
        if (rel.z > 0 && rel.z < 14 && std::fabs(rel.x) < 3.2f) {
            // Moves the aim away from the rival's side: one to the right turns a lane offset of
            // 1.5 into -2. Within 7 m the speed is also capped to 1 m/s below the rival's.
            offset += rel.x > 0 ? -3.5f : 3.5f;
            if (rel.z < 7) speedCap = std::max(0.0f, other->GetCurrentMPS() - 1.0f);
            break;
        }
    }
    aim += right * offset;
    Vec3 local = transform->InverseTransformPoint(aim);
    // The floor on z keeps the angle within 90 degrees either way, even with the target behind the
    // car.
    float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * kRad2Deg;
    float limit = CarEngine::SteerLimit(car->maximumTurn, car->CurrentSpeed(), car->isPlayer);
    float steering = mathf::Clamp(angle / std::max(limit, 1.0f) * steerGain, -1, 1);

    // Reads the profile 0.3 s ahead, 15 m at 50 m/s, so that the car reacts before it reaches the
    // slower stretch.
    float wanted =
        std::min(ProfileSpeed(tracker->progressDistance + std::max(v, 0.0f) * 0.3f) * pace, speedCap);
    float err = wanted - v;
    // More than 1 m/s too slow gives full throttle; more than 1.5 too fast brakes, at 2 over by
    // 0.5. Between them the throttle fades from 0.8 to nothing, so the car does not flip between
    // the two.
    float accel;
    if (!car->start)
        accel = 0;
    else if (err > 1.0f)
        accel = 1;
    else if (err < -1.5f)
        accel = -mathf::Clamp(-err / 4.0f, 0.3f, 1.0f);
    else
        accel = mathf::Clamp(0.3f + err * 0.5f, 0, 1);
    car->GetInput(steering, accel, accel, 0);
}

void RaceDriver::Configure(const ComponentData& d) {
    d.Read("pace", pace);
    d.Read("grip", grip);
    d.Read("brakeDecel", brakeDecel);
    d.Read("topSpeed", topSpeed);
    d.Read("steerGain", steerGain);
    d.Read("laneOffset", laneOffset);
    d.Read("stuckSeconds", stuckSeconds);
    d.Read("lostDistance", lostDistance);
    d.Read("profileStep", profileStep);
}

}  // namespace nl
