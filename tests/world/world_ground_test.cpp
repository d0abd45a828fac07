// The world's ground: every point of the map has solid ground under it, the countryside's tracks
// have no kinks that throw a car, and a hard landing on the hills leaves the car on top of them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "support/temp_profile.h"
#include "freeroam_fixture.h"
#include "world/areas/world_areas.h"
#include "world/car_rescue.h"
#include "world/pickups/pickup_components.h"
#include "world/game_play_manager.h"
#include "world/map/world_map.h"
#include "world/menu_controller.h"

namespace nl::test {
namespace {

class WorldGround : public FreeroamFixture {
protected:
    void SetUp() override {
        OpenWorld(5);
        if (HasFatalFailure()) return;
        mc->areas->EnableOffroad();  // the countryside is spawned on first entry
        Frames(2);
    }
};

// Down-rays on a grid over the whole map inside its walls: each meets solid ground at the surface (the
// water's floor lies deeper, where the restart zone takes the car), whichever areas are shown: all of
// them, none (an area that spawns on first entry is not there yet), and as the world starts. Along
// every shore a barrier stands between the land and the sea.
TEST_F(WorldGround, EveryPointOfTheMapHasGroundUnderItWhicheverAreasAreShown) {
    GamePlayManager* g = mc->gpm;
    const std::vector<SceneObject*> parts = {g->cityParent,           g->portParent,
                                             g->airportParent,        g->offroadParent,
                                             g->portCityConnection,   g->cityAirportConnection,
                                             g->cityOffroadConnection, g->airportOffroadConnection};
    std::vector<bool> atStart;
    for (SceneObject* o : parts) atStart.push_back(o && o->activeSelf());
    const WorldMap& m = WorldMap::Get();
    auto overWater = [&](float x, float z) {
        for (const MapRect& w : m.water)
            if (w.Contains(x, z)) return true;
        return false;
    };
    auto holes = [&](const char* shown, float step) {
        Frames(1);
        int holes = 0, rays = 0;
        std::ostringstream where;
        for (float x = m.bounds.x0 + step / 2; x < m.bounds.x1; x += step)
            for (float z = m.bounds.z0 + step / 2; z < m.bounds.z1; z += step) {
                ++rays;
                RaycastHit hit;
                const bool solid = Physics::Raycast({x, 400, z}, {0, -1, 0}, hit, 500);
                const float floor = overWater(x, z) ? -9.0f : -0.1f;
                if (solid && hit.point.y >= floor) continue;
                if (holes++ < 8) where << " (" << x << ", " << z << ")";
            }
        EXPECT_EQ(holes, 0) << shown << ": of " << rays << " rays, none or too deep at" << where.str();
    };
    for (SceneObject* o : parts)
        if (o) o->SetActive(true);
    holes("every area", 4);
    for (SceneObject* o : parts)
        if (o) o->SetActive(false);
    holes("no area", 10);
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k]) parts[k]->SetActive(atStart[k]);
    holes("as at the start", 10);

    int open = 0;
    std::ostringstream where;
    for (const MapRect& w : m.water) {
        const struct {
            Vec2 a, b, out;
        } sides[4] = {{{w.x0, w.z0}, {w.x0, w.z1}, {-1, 0}},
                      {{w.x1, w.z0}, {w.x1, w.z1}, {1, 0}},
                      {{w.x0, w.z0}, {w.x1, w.z0}, {0, -1}},
                      {{w.x0, w.z1}, {w.x1, w.z1}, {0, 1}}};
        for (const auto& sd : sides)
            for (float t = 0.025f; t < 1; t += 0.05f) {
                const float x = sd.a.x + (sd.b.x - sd.a.x) * t, z = sd.a.y + (sd.b.y - sd.a.y) * t;
                const Vec3 land{x + sd.out.x * 3, 0.5f, z + sd.out.y * 3};
                if (!m.bounds.Contains(land.x, land.z) || overWater(land.x, land.z)) continue;
                RaycastHit hit;
                if (Physics::Raycast(land, {-sd.out.x, 0, -sd.out.y}, hit, 4)) continue;
                if (open++ < 8) where << " (" << x << ", " << z << ")";
            }
    }
    EXPECT_EQ(open, 0) << "no barrier on the shore at" << where.str();
}

// Off the road across the grass towards the hills, never through the countryside's road switch: the
// countryside is spawned before the car reaches its hills.
class WorldGroundFirstEntry : public FreeroamFixture {};

TEST_F(WorldGroundFirstEntry, TheCountrysideIsThereBeforeTheCarReachesItsHills) {
    OpenWorld(5);
    GamePlayManager* g = mc->gpm;
    ASSERT_TRUE(!g->offroadParent || !g->offroadParent->activeInHierarchy()) << "spawned before its first entry";
    const WorldMap& m = WorldMap::Get();
    TeleportCar(TheManager::carObject, {-1200, 0.6f, -100}, Quat::Euler(0, 0, 0));
    Input::SetAxis("Vertical", 1);
    bool spawnedInTime = false;
    for (int i = 0; i < 60 * 50 && TheManager::carObject->transform.position().z < m.terrain.rect.z0; ++i) {
        Frames(1);
        spawnedInTime = g->offroadParent && g->offroadParent->activeInHierarchy();
    }
    Input::SetAxis("Vertical", 0);
    EXPECT_GE(TheManager::carObject->transform.position().z, m.terrain.rect.z0) << "never reached the hills";
    EXPECT_TRUE(spawnedInTime);
}

// The countryside's tracks as the collider has them, sampled every 2 m along and 3 m to each side:
// no sudden change of grade (a kink launches a car and lands it hard), and the ramps stand on level
// pads (a ramp whose lip runs into a rising hill drives a car into the ground).
// Diamonds a player can find: a few in every area, none inside a building or under a roof (some hang
// over a ramp's jump, to be taken in the air).
TEST_F(WorldGround, EveryAreaHoldsDiamondsAndNoneIsInsideABuilding) {
    for (SceneObject* o : {mc->gpm->cityParent, mc->gpm->portParent, mc->gpm->airportParent, mc->gpm->offroadParent})
        if (o) o->SetActive(true);
    Frames(1);
    const WorldMap& m = WorldMap::Get();
    std::map<std::string, int> byArea;
    for (DiamondProperties* d : scene->FindComponents<DiamondProperties>(true)) {
        const Vec3 p = d->transform->position();
        ++byArea[m.AreaAt(p.x, p.z)];
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x, 400, p.z}, {0, -1, 0}, hit, 500)) << d->diamondID;
        EXPECT_LE(hit.point.y, p.y) << d->diamondID << " at " << p.x << ", " << p.z << " is under a roof";
    }
    for (const char* area : {"City", "Port", "Airport", "Offroad"})
        EXPECT_GE(byArea[area], 2) << area;
    int all = 0;
    for (const auto& [area, n] : byArea) all += n;
    EXPECT_GE(all, 20);
}

TEST_F(WorldGround, CountryTracksHaveNoKinksAndRampsStandLevel) {
    auto* terrain = mc->gpm->offroadParent->GetComponentInChildren<TerrainCollider>();
    ASSERT_NE(terrain, nullptr);
    const WorldMap& m = WorldMap::Get();
    float worstKink = 0;
    Vec2 worstAt;
    for (const MapRoad& r : m.roads) {
        if (r.surface != "Dirt") continue;
        const Vec2 a = m.nodes[r.a], b = m.nodes[r.b];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const Vec2 d{(b.x - a.x) / len, (b.y - a.y) / len}, n{d.y, -d.x};
        for (float side : {-3.0f, 0.0f, 3.0f}) {
            float prevY = 0, prevGrade = 0;
            for (float s = 0; s < len; s += 2) {
                const Vec2 p{a.x + d.x * s + n.x * side, a.y + d.y * s + n.y * side};
                const float y = terrain->SampleHeight({p.x, 0, p.y});
                // The collider and the map agree on the ground (the reset and the placements use the map).
                ASSERT_NEAR(y, m.GroundHeight(p.x, p.y), 0.02f) << p.x << ", " << p.y;
                const float grade = (y - prevY) / 2;
                if (s >= 4 && std::fabs(grade - prevGrade) > worstKink) worstKink = std::fabs(grade - prevGrade), worstAt = p;
                prevY = y, prevGrade = grade;
            }
        }
    }
    EXPECT_LT(worstKink, 0.2f) << "at " << worstAt.x << ", " << worstAt.y;
    int ramps = 0;
    for (const MapRamp& ramp : m.ramps) {
        if (ramp.area != "Offroad") continue;
        ++ramps;
        const Vec3 f = Quat::Euler(0, ramp.yaw, 0) * Vec3::Forward();
        for (float s : {0.0f, 12.0f, 24.0f}) {
            const Vec3 p = ramp.position + f * s;
            EXPECT_NEAR(terrain->SampleHeight(p), ramp.position.y, 0.15f) << "ramp at " << ramp.position.x << ", "
                                                                          << ramp.position.z << " +" << s << " m";
        }
    }
    EXPECT_GT(ramps, 0);
}

// Dropped hard onto the hills (the landing of a long jump), the car ends on top of them, not under.
TEST_F(WorldGround, AHardLandingOnTheHillsLeavesTheCarOnTop) {
    VehicleController* car = TheManager::carController;
    ASSERT_NE(car, nullptr);
    Rigidbody* rb = car->rigid();
    const WorldMap& m = WorldMap::Get();
    for (const Vec2 at : {Vec2{-900, 800}, Vec2{-660, 600}, Vec2{-1100, 1200}}) {
        for (float fall : {8.0f, 14.0f}) {
            const float ground = m.GroundHeight(at.x, at.y);
            rb->MoveRotation(Quat::Euler(0, 45, 0));
            rb->MovePosition({at.x, ground + 1.2f, at.y});
            rb->SetAngularVelocity({});
            Frames(1);
            rb->SetVelocity({8, -fall, 8});
            float lowest = 1e9f;
            for (int i = 0; i < 100; ++i) {
                Frames(1);
                const Vec3 p = TheManager::carObject->transform.position();
                lowest = std::min(lowest, p.y - m.GroundHeight(p.x, p.z));
            }
            EXPECT_GT(lowest, -0.5f) << "landing at " << fall << " m/s on " << at.x << ", " << at.y;
        }
    }
    EXPECT_GT(mc->rescue->terrainLifts, 0);  // the hardest of them needed the lift
}

}  // namespace
}  // namespace nl::test
