// The traffic's looks in the city: the cars wear several of the road cars' bodies in several paints,
// shared between the cars that wear them; their brake lamps are lit while they slow, their indicators
// blink on the side they turn to before they turn, and only the cars nearest the player light the
// road. A fleet with a model that is no plain car ID, or a car whose body is missing, is refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "car/car_meshes.h"
#include "engine/component_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "freeroam_fixture.h"
#include "hub/the_manager.h"
#include "world/traffic/traffic_car_looks.h"
#include "world/traffic/traffic_spawner.h"

namespace nl::test {
namespace {

class TrafficLooks : public FreeroamFixture {
protected:
    void SetUp() override {
        OpenWorld(40, /*traffic=*/true);
        spawner = scene->FindComponent<TrafficSpawner>();
        ASSERT_TRUE(spawner);
        ASSERT_EQ(spawner->cars.size(), 30u);
    }
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficLooks, TheFleetWearsSeveralSharedBodiesInSeveralPaints) {
    std::set<const Mesh*> bodies;
    std::set<const Material*> paints;
    std::map<const Mesh*, std::set<const Material*>> paintsOfBody;
    for (const auto& car : spawner->cars) {
        auto* r = car.object->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh && r->materials.size() == 2) << car.object->name;
        ASSERT_EQ(r->mesh->subMeshes.size(), 2u) << car.object->name << ": body and lamps";
        bodies.insert(r->mesh.get());
        paints.insert(r->materials[0].get());
        paintsOfBody[r->mesh.get()].insert(r->materials[0].get());
        // The body is the road car's: as long as its generated shell.
        const float length = r->mesh->boundsMax().z - r->mesh->boundsMin().z;
        EXPECT_GT(length, 3.5f) << car.object->name;
        EXPECT_LT(length, 5.5f) << car.object->name;
    }
    EXPECT_GE(bodies.size(), 5u) << "traffic shows too few car shapes";
    EXPECT_LE(bodies.size(), spawner->models.size()) << "a body is built per car instead of shared";
    EXPECT_GE(paints.size(), 6u) << "traffic shows too few paints";
    for (const auto& [body, own] : paintsOfBody)
        EXPECT_GE(own.size(), 2u) << body->name << " in one paint only";
    // Neighbours in the fleet look different.
    for (int i = 0; i + 1 < 30; ++i) {
        const TrafficLookChoice a = TrafficLookFor(i, 6, 8), b = TrafficLookFor(i + 1, 6, 8);
        EXPECT_FALSE(a.model == b.model && a.paint == b.paint) << i;
    }
}

// Driving for a while: every car's lamps show what it does, each step.
TEST_F(TrafficLooks, LampsFollowTheDriving) {
    struct Seen {
        int road = -1, signal = 0;
        float heading = 0;
        Vec3 at;
    };
    std::vector<Seen> last(spawner->cars.size());
    auto headingOf = [](const SceneObject* o) {
        const Vec3 f = o->transform.rotation() * Vec3::Forward();
        return std::atan2(f.x, f.z);
    };
    for (size_t i = 0; i < spawner->cars.size(); ++i)
        last[i] = {spawner->cars[i].road, spawner->cars[i].signal, headingOf(spawner->cars[i].object),
                   spawner->cars[i].object->transform.position()};
    int braked = 0, blinks[2] = {0, 0}, signalled[2] = {0, 0}, turns = 0, turnsSignalled = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        Frames(1);
        const Vec3 player = TheManager::carObject->transform.position();
        std::vector<std::pair<float, int>> byDistance;
        for (int i = 0; i < static_cast<int>(spawner->cars.size()); ++i) {
            const auto& car = spawner->cars[i];
            ASSERT_TRUE(car.lamps.brake && car.lamps.indicators[0] && car.lamps.indicators[1]);
            EXPECT_EQ(car.lamps.brake->activeSelf(), spawner->BrakeLampsLit(i));
            braked += spawner->BrakeLampsLit(i);
            for (int side = 0; side < 2; ++side) {
                EXPECT_EQ(car.lamps.indicators[side]->activeSelf(), spawner->IndicatorLit(i, side));
                blinks[side] += spawner->IndicatorLit(i, side);
                signalled[side] += car.signal == (side ? 1 : -1);
            }
            if (!car.crashed) {
                EXPECT_FALSE(spawner->IndicatorLit(i, 0) && spawner->IndicatorLit(i, 1)) << i;
            }
            const Vec3 p = car.object->transform.position();
            byDistance.push_back({std::hypot(p.x - player.x, p.z - player.z), i});
            // A turn onto another road: the indicator it showed on the way in is the turn's side.
            const float heading = headingOf(car.object);
            // (A car put back on a lane elsewhere jumps; that is no turn.)
            if (car.road != last[i].road && !car.crashed && Vec3::Distance(p, last[i].at) < 5) {
                float turn = heading - last[i].heading;
                while (turn > kPi) turn -= 2 * kPi;
                while (turn < -kPi) turn += 2 * kPi;
                if (std::fabs(turn) > 0.6f && std::fabs(turn) < 2.6f) {
                    ++turns;
                    // Heading is measured from +z towards +x: a right turn (clockwise seen from above)
                    // raises it.
                    const int side = turn > 0 ? 1 : -1;
                    EXPECT_EQ(last[i].signal, side) << "car " << i << " turned " << turn << " rad";
                    turnsSignalled += last[i].signal == side;
                }
            }
            last[i] = {car.road, car.signal, heading, p};
        }
        // The head lamps' light: the nearest cars within reach, no more than asked for. The lights are
        // given out before the cars move, so only cars clear of the cut by a few metres are judged.
        std::sort(byDistance.begin(), byDistance.end());
        const int n = spawner->litHeadLamps, count = static_cast<int>(byDistance.size());
        ASSERT_GT(n, 0);
        ASSERT_GT(count, n);
        int lit = 0;
        for (int k = 0; k < static_cast<int>(byDistance.size()); ++k) {
            const auto [d, i] = byDistance[k];
            const bool on = spawner->HeadLightOn(i);
            lit += on;
            const bool inside = k < n && d < spawner->headLampReach - 3 && byDistance[n].first > d + 3;
            const bool outside =
                d > spawner->headLampReach + 3 || (k >= n && byDistance[n - 1].first < d - 3);
            if (inside) {
                EXPECT_TRUE(on) << "car " << i << " at " << d << " m lights nothing";
            }
            if (outside) {
                EXPECT_FALSE(on) << "car " << i << " at " << d << " m lights the road";
            }
        }
        EXPECT_LE(lit, spawner->litHeadLamps);
    }
    EXPECT_GT(braked, 0) << "no traffic car ever showed its brake lamps";
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(blinks[side], 0) << "no indicator on side " << side << " ever lit";
        // A signalling car blinks: lit about half of the time it signals.
        EXPECT_GT(blinks[side], signalled[side] / 3) << side;
        EXPECT_LT(blinks[side], signalled[side] * 2 / 3 + 10) << side;
    }
    EXPECT_GT(turns, 3) << "too few turns in the run to judge the indicators";
}

TEST(TrafficLooksContent, AFleetOfUnknownOrUnsafeModelsIsRefusedByName) {
    RegisterAllModules();
    for (const char* models : {R"([])", R"(["../010"])", R"(["010", ""])"}) {
        TrafficSpawner s;
        const nlohmann::json j = {{"type", "TrafficSpawner"}, {"models", nlohmann::json::parse(models)}};
        try {
            s.Configure(ComponentData(j, "Misc/TrafficSpawner.json", nullptr));
            ADD_FAILURE() << models << " was taken";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("models"), std::string::npos) << e.what();
        }
    }
    try {
        LoadCarBodyShape("999");
        ADD_FAILURE() << "a car that is not there gave a body";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("CarPlexas/999_Car"), std::string::npos) << e.what();
    }
    // Every road car traffic is made of has a body traffic can wear.
    for (const std::string& id : TrafficSpawner().models) {
        const TrafficBody& b = TrafficBodyOf(id);
        EXPECT_TRUE(b.body && b.brake && b.indicators[0] && b.indicators[1]) << id;
        EXPECT_GT(b.headLamps.z, 1.5f) << id << ": the head lamps' light is not on the nose";
    }
}

}  // namespace
}  // namespace nl::test
