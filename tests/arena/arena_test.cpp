// The arena scene and the car's ground tracking.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../car/vehicle_arena_fixture.h"
#include "car/car_collision.h"
#include "engine/input/key_bindings.h"
#include "engine/scene_object.h"
#include "engine/telemetry.h"

namespace nl::test {
namespace {

// Feeds axle contacts straight into TrackGround in an empty scene, so no physics step can alter
// the state between calls.
TEST(CarCollisionGround, LandsOnBothAxlesAndTakesOffOnlyWhenBothLeave) {
    SceneManager::RegisterBuilder("GroundTrackingTest", [](Scene&) {});
    Scene& s = SceneManager::LoadSceneNow("GroundTrackingTest");
    auto* cc = s.CreateObject("Car")->AddComponent<CarCollision>();
    struct Step {
        bool front, rear, grounded;
        const char* what;
    };
    // The steps build on each other, each starting from the state the last one left. That is why
    // one axle alone gives false in the first step but true in the third: it keeps a grounded car
    // grounded and an airborne one airborne.
    const Step steps[] = {{true, false, false, "one axle does not land a new car"},
                          {true, true, true, "both axles land"},
                          {false, true, true, "a kerb under one axle changes nothing"},
                          {false, false, false, "both up is a take-off"},
                          {true, false, false, "one axle does not land"},
                          {true, true, true, "landed again"}};
    EXPECT_FALSE(cc->grounded);
    EXPECT_FALSE(cc->firstTimeGrounded);
    for (const auto& st : steps) {
        // Set before every step so that a landing can be seen to clear it. Only the steps that go
        // from air to ground, the second and the sixth, check this.
        cc->touched = true;
        const bool was = cc->grounded;
        cc->TrackGround(st.front, st.rear);
        EXPECT_EQ(cc->grounded, st.grounded) << st.what;
        if (!was && st.grounded) {
            EXPECT_FALSE(cc->touched) << st.what;
        }
    }
    // Still true after the take-off in between, unlike grounded.
    EXPECT_TRUE(cc->firstTimeGrounded);
    SceneManager::Unload();
}

TEST_F(ArenaCar, TheRampLaunchesTheCarAndItLandsUpright) {
    auto* cc = TheManager::carCollision;
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->firstTimeGrounded);
    PlaceAt({60, 0.6f, -90});
    DriveTo(60);
    // The run-up must end before the ramp, or the flight could be over before the loop starts
    // watching for it.
    ASSERT_LT(TheManager::carObject->transform.position().z, 15);  // still short of the ramp
    car->gasInput = 1;
    // Remembers the take-off. The car is grounded on the approach too, so the loop may stop at a
    // grounded frame only once it has flown.
    bool flew = false;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        if (!cc->grounded) flew = true;
        if (flew && cc->grounded) break;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(cc->grounded);
    EXPECT_GT(cc->jumpedPoint.z, 30);
    // The height of the car's up vector is the cosine of its tilt, so 0.8 allows about 37 degrees.
    EXPECT_GT((rb->rotation() * Vec3::Up()).y, 0.8f);
}

TEST_F(ArenaCar, TelemetryReportsPositionSpeedGearAndRevs) {
    DriveTo(30);
    Telemetry row;
    scene->controller->ReportTelemetry(row);
    // The order matters as well as the names: the checks below pick z and speed_kmh by index 2 and
    // 3.
    EXPECT_EQ(row.columns(), (std::vector<std::string>{"x", "y", "z", "speed_kmh", "gear", "rpm", "handbrake",
                                                       "nitro", "camera", "paused"}));
    EXPECT_GT(std::stof(row.values()[2]), 1);
    EXPECT_GT(std::stof(row.values()[3]), 25);
}

TEST_F(ArenaCar, InputAxesDriveTheCar) {
    scene->FindComponent<ArenaManager>()->readInput = true;
    Input::SetAxis("Vertical", 1);
    Input::SetAxis("Horizontal", -0.5f);
    PressKey("n", true);
    Frames(2);
    EXPECT_EQ(car->gasInput, 1);
    EXPECT_EQ(car->steerInput, -0.5f);
    EXPECT_FLOAT_EQ(car->boostInput, 1.51f);
    // One axis feeds two inputs: 1 gave full gas, and -1 must give full brake with the gas back at
    // 0, not negative.
    Input::SetAxis("Vertical", -1);
    Input::SetAxis("Jump", 1);
    PressKey("n", false);
    Frames(2);
    EXPECT_EQ(car->gasInput, 0);
    EXPECT_EQ(car->brakeInput, 1);
    EXPECT_EQ(car->handbrakeInput, 1);
    // Boost rests at 1, not 0; with the key held it was 1.51.
    EXPECT_EQ(car->boostInput, 1);
    Input::Reset();
}

}  // namespace
}  // namespace nl::test
