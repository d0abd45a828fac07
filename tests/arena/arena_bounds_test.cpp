// The arena holds its car: walls at every edge it can reach, and the road reset by key and by itself.
#include <gtest/gtest.h>

#include "../car/vehicle_arena_fixture.h"
#include "car/car_camera.h"
#include "engine/input/key_bindings.h"
#include "engine/scene_object.h"
#include "props/road_reset.h"

namespace nl::test {
namespace {

Vec3 CarPos() { return TheManager::carObject->transform.position(); }
Vec3 CarForward() { return TheManager::carObject->transform.forward(); }

TEST_F(ArenaCar, AGentleSteerFromTheStartMeetsAWallAndTheResetKeyPutsTheCarOnTheRoad) {
    // Once the car fell off the pad's north edge near (56, 125) and dropped for ever.
    scene->FindComponent<ArenaManager>()->readInput = true;
    Input::SetAxis("Vertical", 1);
    Input::SetAxis("Horizontal", 0.3f);
    Frames(75);  // 1.5 s
    Input::SetAxis("Horizontal", 0);
    float lowest = 1e9f, furthest = -1e9f;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lowest = std::min(lowest, CarPos().y);
        furthest = std::max(furthest, CarPos().z);
    }
    EXPECT_GT(lowest, -0.5f) << "the car never leaves the ground";
    EXPECT_LT(furthest, 100.5f) << "the pad's north wall holds it";
    Input::SetAxis("Vertical", 0);

    PressKey("r", true);
    Frames(1);
    PressKey("r", false);
    Frames(60);
    EXPECT_NEAR(CarPos().x, 0, 0.5f) << "on the centre line";
    EXPECT_NEAR(CarPos().y, 0, 0.3f) << "on its wheels";
    EXPECT_GT(CarForward().z, 0.99f) << "facing up the straight";
    EXPECT_EQ(TheManager::carObject->GetComponent<RoadReset>()->resets, 1);
    const Vec3 toCamera = TheManager::carCamera->transform->position() - CarPos();
    EXPECT_LT(toCamera.z, -4) << "the view is behind the car again";
}

TEST_F(ArenaCar, ACarBelowTheGroundIsPutBackByItself) {
    auto* reset = TheManager::carObject->GetComponent<RoadReset>();
    ASSERT_NE(reset, nullptr);
    // Below the world, as if it had slipped past an edge.
    rb->MovePosition({300, -20, 40});
    Frames(2);
    EXPECT_EQ(reset->resets, 1);
    Frames(60);
    EXPECT_NEAR(CarPos().x, 0, 0.5f);
    EXPECT_NEAR(CarPos().z, 40, 0.5f);
    EXPECT_NEAR(CarPos().y, 0, 0.3f);
}

TEST_F(ArenaCar, ThePausePanelOffersTheReset) {
    auto* m = scene->FindComponent<ArenaManager>();
    ASSERT_NE(m->pausePanel, nullptr);
    EXPECT_FALSE(m->pausePanel->activeSelf());
    rb->MovePosition({80, 0.6f, -50});
    Frames(5);
    scene->controller->CallOperation("TogglePause", "");
    EXPECT_TRUE(m->pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    SceneObject* button = m->pausePanel->FindChild("ResetCar");
    ASSERT_NE(button, nullptr);
    scene->controller->CallOperation("ResetCar", "");
    EXPECT_FALSE(m->paused) << "the reset drives on";
    EXPECT_FALSE(m->pausePanel->activeSelf());
    Frames(30);
    EXPECT_NEAR(CarPos().x, 0, 0.5f);
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// What is seen is what the wheels meet: the off-road patch's look lies over its collider (once it sat
// half a patch off, its middle on the collider's corner).
TEST_F(ArenaCar, TheOffRoadPatchIsDrawnWhereItsGroundIs) {
    SceneObject* look = scene->Find("TerrainLook");
    ASSERT_NE(look, nullptr);
    const Vec3 c = look->transform.position();
    EXPECT_NEAR(c.x, arena::kTerrainX + arena::kTerrainSize / 2, 0.01f);
    EXPECT_NEAR(c.z, arena::kTerrainZ + arena::kTerrainSize / 2, 0.01f);
    // And its open edges have walls: a car driven west across the patch stops at the far side.
    PlaceAt({-130, 0.6f, 0});
    rb->MoveRotation(Quat::AngleAxis(-90, Vec3::Up()));
    car->gasInput = 1;
    float westmost = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        westmost = std::min(westmost, CarPos().x);
    }
    EXPECT_LT(westmost, arena::kTerrainX + 10) << "it crossed the patch";
    EXPECT_GT(westmost, arena::kTerrainX - 0.5f) << "and the wall held it";
    EXPECT_GT(CarPos().y, -0.5f);
}

}  // namespace
}  // namespace nl::test
