// The race holds the player's car: walls at the grass's edge and the reset back onto the route.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "props/road_reset.h"
#include "race/car_engine.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

TEST(RaceBounds, FullThrottlePastCornerOneEndsAtTheWallAndTheResetPutsTheCarBackOnTheRoute) {
    RegisterAllModules();
    test::TempProfile profile;
    Time::Reset();
    Physics::Reset();
    Input::Reset();
    GameLoop loop;
    loop.Reset();
    Scene& scene = SceneManager::LoadSceneNow("Race");
    auto* ui = scene.FindComponent<UiManager>();
    ASSERT_NE(ui, nullptr);
    CarEngine* player = ui->car[0];
    auto* tracker = player->gameObject->GetComponent<TrackManager>();
    auto* reset = player->gameObject->GetComponent<RoadReset>();
    ASSERT_NE(reset, nullptr);

    // On the grid the reset does nothing: the line ahead would be a head start.
    const Vec3 grid = player->transform->position();
    loop.Frame(1 / 60.f);
    PressKey("r", true);
    loop.Frame(1 / 60.f);
    PressKey("r", false);
    EXPECT_EQ(reset->resets, 0);
    EXPECT_LT(Vec3::Distance(player->transform->position(), grid), 0.5f);

    // Straight on from the grid: once this left the world near z = 600 and fell for ever.
    Input::SetAxis("Vertical", 1);
    float lowest = 1e9f;
    while (Time::time < 40) {
        loop.Frame(1 / 60.f);
        lowest = std::min(lowest, player->transform->position().y);
    }
    EXPECT_GT(lowest, -0.5f) << "never off the ground";
    EXPECT_LT(player->GetCurrentMPS(), 1) << "held by the wall";
    EXPECT_GT(tracker->progressDistance, 100) << "corner 1 passed";
    EXPECT_EQ(reset->resets, 0);

    Input::SetAxis("Vertical", 0);
    const float progress = tracker->progressDistance;
    PressKey("r", true);
    loop.Frame(1 / 60.f);
    PressKey("r", false);
    for (int i = 0; i < 60; ++i) loop.Frame(1 / 60.f);
    const RoutePoint on = tracker->waypointManager->GetRoutePoint(progress);
    EXPECT_EQ(reset->resets, 1);
    EXPECT_LT(Vec3::Distance(player->transform->position(), on.position), 3) << "back at its progress";
    EXPECT_GT(Vec3::Dot(player->transform->forward(), on.direction), 0.98f) << "facing along the route";
    EXPECT_GE(tracker->progressDistance, progress) << "the progress is kept";
    SceneManager::Unload();
    Physics::Reset();
    Input::Reset();
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// The same coast at 30 m/s on the road and on the infield grass: the grass takes more speed.
TEST(RaceBounds, TheGrassHoldsACarBackMoreThanTheRoad) {
    RegisterAllModules();
    test::TempProfile profile;
    auto coast = [](bool grass) {
        Time::Reset();
        Physics::Reset();
        Input::Reset();
        GameLoop loop;
        loop.Reset();
        Scene& scene = SceneManager::LoadSceneNow("Race");
        CarEngine* player = scene.FindComponent<UiManager>()->car[0];
        while (Time::time < 15) loop.Frame(1 / 60.f);  // past the start
        // Up the first straight (x = 0, +z); the grass lies 40 m to its side.
        const Vec3 at{grass ? 40.0f : 0.0f, 0.2f, 80};
        Rigidbody* rb = player->body();
        rb->MoveRotation(Quat::Identity());
        rb->MovePosition(at);
        rb->SetVelocity({0, 0, 30});
        rb->SetAngularVelocity({});
        for (int i = 0; i < 60; ++i) loop.Frame(1 / 60.f);
        const float v = player->GetCurrentMPS();
        SceneManager::Unload();
        return v;
    };
    const float road = coast(false), grass = coast(true);
    EXPECT_GT(road, 27) << "the road loses little";
    EXPECT_LT(grass, road - 3) << "road " << road << " m/s, grass " << grass << " m/s";
    Physics::Reset();
    Input::Reset();
}

}  // namespace
}  // namespace nl
