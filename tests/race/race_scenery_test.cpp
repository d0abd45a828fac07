// The race track's scenery: barriers, masts, the pit building, the stands and the trees stand clear of
// the road and its kerbs all round the circuit, and the barrier holds a car that runs wide into it at
// speed instead of letting it through.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/race_track.h"
#include "race/ui_manager.h"
#include "race/waypoint_manager.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

class RaceScenery : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        Physics::Reset();
        Input::Reset();
        loop.Reset();
        scene = &SceneManager::LoadSceneNow("Race");
        ui = scene->FindComponent<UiManager>();
        ASSERT_TRUE(ui);
        route = scene->FindComponent<WaypointManager>();
        ASSERT_TRUE(route);
        scenery = scene->Find("TrackScenery");
        ASSERT_TRUE(scenery) << "the race has no track scenery";
        // The route sampled every 2 m, in 25 m cells, for the distance of a point from the centre line.
        for (float s = 0; s < route->Length; s += 2) {
            const Vec3 p = route->GetRoutePoint(s).position;
            cells[Cell(p)].push_back(p);
        }
    }
    void TearDown() override {
        SceneManager::Unload();
        Physics::Reset();
        Input::Reset();
    }
    static std::pair<int, int> Cell(const Vec3& p) {
        return {static_cast<int>(std::floor(p.x / 25)), static_cast<int>(std::floor(p.z / 25))};
    }
    // Metres from p to the nearest sampled point of the centre line (a large figure past 25 m).
    float FromRoute(const Vec3& p) const {
        float best = 1e9f;
        const auto [cx, cz] = Cell(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = cells.find({cx + dx, cz + dz});
                if (it == cells.end()) continue;
                for (const Vec3& q : it->second) best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
            }
        return best;
    }
    test::TempProfile profile;
    GameLoop loop;
    Scene* scene = nullptr;
    UiManager* ui = nullptr;
    WaypointManager* route = nullptr;
    SceneObject* scenery = nullptr;
    std::map<std::pair<int, int>, std::vector<Vec3>> cells;
};

TEST_F(RaceScenery, EveryPieceStandsClearOfTheRoadAndItsKerbs) {
    auto* track = scene->FindComponent<RaceTrack>();
    ASSERT_TRUE(track);
    // The road, its kerbs and a metre and a half of run-off, less the 2 m the sampling may miss by.
    const float clear = track->roadWidth * 0.5f + track->kerbWidth + 1.5f - 1.0f;
    int pieces = 0, lights = 0;
    for (auto* r : scenery->GetComponentsInChildren<MeshRenderer>(true)) {
        ASSERT_TRUE(r->mesh) << r->gameObject->name;
        ++pieces;
        const Transform& t = *r->transform;
        float nearest = 1e9f;
        Vec3 at;
        for (const Vec3& v : r->mesh->vertices) {
            const Vec3 p = t.TransformPoint(v);
            const float d = FromRoute(p);
            if (d < nearest) nearest = d, at = p;
        }
        EXPECT_GT(nearest, clear) << r->gameObject->name << " reaches onto the track at " << at.x << ","
                                  << at.z << " (" << nearest << " m from the centre line)";
    }
    for (auto* l : scenery->GetComponentsInChildren<Light>(true)) {
        ++lights;
        EXPECT_LT(FromRoute(l->transform->position()), 30)
            << l->gameObject->name << " lights nothing of the track";
    }
    EXPECT_GT(pieces, 40) << "barriers, masts, buildings and trees";
    EXPECT_GT(lights, 8) << "the scenery is dark at night";
    auto* wall = scenery->FindChild("Barrier Collider");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->GetComponent<MeshCollider>());
}

// The player's car put beside the line of the start straight and sent at 150 km/h into the left
// barrier at 35 degrees: it stays on the track's side of it.
TEST_F(RaceScenery, TheBarrierHoldsACarThatRunsIntoItAtSpeed) {
    CarEngine* car = ui->car[0];
    Rigidbody* rb = car->body();
    ASSERT_TRUE(rb);
    for (int i = 0; i < 10; ++i) loop.Frame(1 / 60.0f);
    const RoutePoint p = route->GetRoutePoint(120);
    const Vec3 left = Vec3::Cross(p.direction, Vec3::Up()).Normalized();
    const Vec3 heading =
        (p.direction * std::cos(35 * kDeg2Rad) + left * std::sin(35 * kDeg2Rad)).Normalized();
    rb->MoveRotation(Quat::LookRotation(heading));
    rb->MovePosition(p.position + left * 6 + Vec3{0, 0.5f, 0});
    rb->SetAngularVelocity({});
    loop.Frame(1 / 60.0f);
    rb->SetVelocity(heading * (150 / 3.6f));
    float widest = 0;
    for (int i = 0; i < 240; ++i) {
        loop.Frame(1 / 60.0f);
        const Vec3 at = car->transform->position();
        // Which side of the line: positive to the left.
        const RoutePoint q = route->GetRoutePoint(120 + Vec3::Dot(at - p.position, p.direction));
        const Vec3 qLeft = Vec3::Cross(q.direction, Vec3::Up()).Normalized();
        widest = std::max(widest, Vec3::Dot(at - q.position, qLeft));
    }
    EXPECT_GT(widest, 13) << "the car never reached the barrier";
    EXPECT_LT(widest, 16.5f) << "the car went through the barrier";
}

}  // namespace
}  // namespace nl
