// Hard hits in the free-roam world: a car driven into a wall rebounds and keeps part of its speed, a
// running drift is lost, the impact is heard, seen and felt, and a car held against the wall backs off
// at once; traffic cars are bodies the player's car pushes aside, never one it drives under or sticks to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "freeroam_fixture.h"
#include "hub/the_manager.h"
#include "world/car_rescue.h"
#include "world/hud/world_widgets.h"
#include "world/map/world_map.h"
#include "world/stunts/stunt_scoring.h"
#include "world/traffic/traffic_spawner.h"

namespace nl::test {
namespace {

class Crash : public FreeroamFixture {
protected:
    void SetUp() override { Open(false); }
    void Open(bool traffic) {
        OpenWorld(40, traffic);
        car = TheManager::carController;
        ASSERT_TRUE(car);
        rb = car->rigid();
    }
    void Place(const Vec3& p, const Vec3& forward, float kmh) {
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::LookRotation(forward));
        rb->MovePosition(p);
        Frames(20);
        rb->SetVelocity(forward * (kmh / 3.6f));
    }
    // A spot on open ground in the city this far in front of a building's wall, facing it.
    bool FindWall(float distance, Vec3& at, Vec3& toWall) {
        const WorldMap& m = WorldMap::Get();
        for (const MapBox& b : m.boxes) {
            if (b.area != "City" || b.kind != "building" || !b.solid || b.size.y < 6) continue;
            for (const Vec3 dir : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
                const float half = std::fabs(dir.x) > 0 ? b.size.x / 2 : b.size.z / 2;
                Vec3 p = b.centre - dir * (half + distance);
                p.y = m.GroundHeight(p.x, p.z) + 0.8f;
                RaycastHit hit;
                if (!Physics::Raycast(p, dir, hit, distance + 1)) continue;
                if (std::fabs(hit.distance - distance) > 0.5f || hit.rigidbody) continue;
                bool clear = true;
                for (const float side : {-1.5f, 1.5f}) {
                    const Vec3 s = p + Vec3{dir.z, 0, -dir.x} * side;
                    RaycastHit h2;
                    if (!Physics::Raycast(s, dir, h2, distance + 1) ||
                        std::fabs(h2.distance - distance) > 0.5f)
                        clear = false;
                }
                if (!clear) continue;
                at = p;
                toWall = dir;
                return true;
            }
        }
        return false;
    }

    Vec3 CarPos() const { return TheManager::carObject->transform.position(); }

    VehicleController* car = nullptr;
    Rigidbody* rb = nullptr;
};

// 120 km/h square into a building: the car bounces back with a fair part of its speed (not dead
// against the wall), the bang is heard, sparks fly, the camera jolts and the drift running is lost.
// Held against the wall with the gas down afterwards, it backs away as soon as the player reverses.
TEST_F(Crash, AHardHitOnAWallReboundsSoundsSparksShakesAndLosesTheDrift) {
    Vec3 at, dir;
    ASSERT_TRUE(FindWall(35, at, dir));
    Place(at, dir, 120);
    mc->stunts->driftActivated = true;  // a drift running into the wall
    mc->stunts->scoreType = "drift";
    mc->stunts->scoreToShow = 120;
    AudioSource* effects = mc->effectAudioSource;
    ASSERT_TRUE(effects);
    const size_t sounds = effects->played().size();
    const int impacts = TheManager::carCollision->impacts;
    Input::SetAxis("Vertical", 1);
    float before = 0, after = 0;
    bool sparks = false, shaken = false, lost = false;
    for (int i = 0; i < 100; ++i) {
        const float along = Vec3::Dot(rb->velocity(), dir) * 3.6f;
        Frames(1);
        const float now = Vec3::Dot(rb->velocity(), dir) * 3.6f;
        if (TheManager::carCollision->impacts > impacts && before == 0) {
            before = along;
            after = now;
            sparks = scene->Find("ImpactSparks") != nullptr;
            auto* cam = dynamic_cast<VehicleCamera*>(TheManager::carCamera);
            shaken = cam && cam->collisionOffset.Magnitude() > 0.05f;
            lost = mc->widgets.Text("scoreTypeLabel") == "LOST!" && mc->stunts->scoreToShow < 1;
        }
    }
    ASSERT_GT(before, 100) << "the car never met the wall";
    EXPECT_LT(after, -20) << "rebounds";
    EXPECT_GT(after, -0.6f * before) << "a crash sheds most of the speed";
    EXPECT_TRUE(sparks);
    EXPECT_TRUE(shaken);
    EXPECT_TRUE(lost);
    ASSERT_GT(effects->played().size(), sounds);
    bool bang = false;
    for (size_t k = sounds; k < effects->played().size(); ++k)
        bang = bang || effects->played()[k]->name == "Sounds/Crash.wav";
    EXPECT_TRUE(bang);
    // Pinned: the gas held drives it back onto the wall; reversing takes it away at once.
    Frames(100);
    const float wallDistance = Vec3::Dot(CarPos(), dir);
    Input::SetAxis("Vertical", -1);
    Frames(100);
    Input::SetAxis("Vertical", 0);
    EXPECT_LT(Vec3::Dot(CarPos(), dir), wallDistance - 2) << "backs away within two seconds";
    EXPECT_EQ(mc->rescue->automaticResets, 0) << "no rescue for a car that can drive away";
}

class TrafficCrash : public Crash {
protected:
    void SetUp() override { Open(true); }
    // Whether the two have sunk into each other: some point a quarter metre inside the traffic car's
    // box lies inside the player's car.
    static bool Overlap(SceneObject* traffic, SceneObject* player) {
        const auto* box = traffic->GetComponent<BoxCollider>();
        const Vec3 half = box->size * 0.5f - Vec3{0.25f, 0.25f, 0.25f};
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -2; z <= 2; ++z) {
                    const Vec3 local = box->center + Vec3{half.x * x, half.y * y, half.z * z * 0.5f};
                    const Vec3 p = traffic->transform.TransformPoint(local);
                    for (Collider* c : player->GetComponentsInChildren<Collider>())
                        if (!c->isTrigger && !dynamic_cast<WheelCollider*>(c) &&
                            Vec3::Distance(c->ClosestPoint(p), p) < 1e-4f)
                            return true;
                }
        return false;
    }
};

// Full gas at 80 km/h into the back of a traffic car, driving or waiting in its lane: the hit shoves it
// on and off its lane, the player is not held behind it (back above 40 km/h within five seconds, or at
// rest against something else), the two never stay sunk into each other (a discrete solver lets the
// first steps of the closing through and pushes them apart; a lock would hold), and the struck car
// rolls to rest.
TEST_F(TrafficCrash, RearEndingATrafficCarShovesItAndNeverHoldsThePlayer) {
    auto* t = scene->FindComponent<TrafficSpawner>();
    ASSERT_TRUE(t);
    const WorldMap& m = WorldMap::Get();
    std::vector<TrafficSpawner::Car*> used;
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting" : "driving");
        TrafficSpawner::Car* victim = nullptr;
        for (auto& c : t->cars) {
            const Vec2 a = m.nodes[m.roads[c.road].a], b = m.nodes[m.roads[c.road].b];
            if (!c.crashed && std::hypot(b.x - a.x, b.y - a.y) - c.s > 70 && c.s > 25) {
                victim = &c;
                break;
            }
        }
        ASSERT_TRUE(victim) << "no traffic car with a long lane ahead";
        if (waiting) victim->cruise = victim->speed = 0;
        const Vec3 at = victim->object->transform.position();
        const Vec3 fwd = victim->object->transform.rotation() * Vec3::Forward();
        Place(at + Vec3{0, 0.6f, 0} - fwd * 22, fwd, 80);
        Input::SetAxis("Vertical", 1);
        bool hit = false, released = false;
        int overlapSteps = 0, longestOverlap = 0;
        float hitTime = 0;
        for (int i = 0; i < 60 * 12 && !released; ++i) {
            Frames(1);
            overlapSteps = Overlap(victim->object, TheManager::carObject) ? overlapSteps + 1 : 0;
            longestOverlap = std::max(longestOverlap, overlapSteps);
            if (!hit && victim->crashed) hit = true, hitTime = Time::time;
            if (hit && Time::time - hitTime > 0.3f && Time::time - hitTime < 5 && car->speed > 40)
                released = true;
        }
        Input::SetAxis("Vertical", 0);
        ASSERT_TRUE(hit) << "never reached the traffic car";
        EXPECT_TRUE(released) << "held behind the traffic car";
        EXPECT_LE(longestOverlap, 3) << "physics steps sunk into each other";
        const Vec3 p = victim->object->transform.position();
        EXPECT_LT(p.y, m.GroundHeight(p.x, p.z) + 1) << "never lifted onto the player's car";
        // Left alone, the struck car rolls to rest.
        rb->SetVelocity({});
        Frames(300);
        if (victim->crashed) EXPECT_LT(victim->body->velocity().Magnitude(), 0.5f);
    }
}

}  // namespace
}  // namespace nl::test
