// How the car drives: acceleration by upgrades, drifting, no tipping, and a reproducible drive.
#include <cstring>

#include "car/car_collision.h"
#include "car/car_test_tool.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"
#include "vehicle_arena_fixture.h"

namespace nl::test {
namespace {

// Writes the car's input fields directly, runs frames of 0.02 s through the fixture and reads the
// car's state back, so an input holds until a test changes it. This first test works differently:
// it unloads the arena and compares two RunCarTest results, one before and one after the upgrade
// levels are stored in the profile. The others steer the fixture's own car, and the last one loads
// the arena a second time to compare two drives.
TEST_F(ArenaCar, StartingCarReachesHundredInFiveToNineSecondsAndUpgradesMakeItClearlyFaster) {
    SceneManager::Unload();
    const CarTestResult stock = RunCarTest();
    EXPECT_EQ(stock.carID, "010");
    EXPECT_GE(stock.zeroToHundred, 5.0f);
    EXPECT_LE(stock.zeroToHundred, 9.0f);
    EXPECT_GT(stock.hundredToZero, 20.0f);
    EXPECT_LT(stock.hundredToZero, 60.0f);
    for (const char* area : {"Engine", "Transmission", "Turbo", "Tire", "Suspension", "Chassis"})
        Prefs::SetInt(std::string("010Current") + area + "Level", 20);
    // The levels were stored under keys that begin with the car's ID, such as
    // 010CurrentEngineLevel, so they reach this second run through the profile.
    const CarTestResult tuned = RunCarTest();
    EXPECT_GT(tuned.zeroToHundred, 0);
    EXPECT_LT(tuned.zeroToHundred, stock.zeroToHundred - 1.5f);
    EXPECT_GT(tuned.topSpeed, stock.topSpeed + 30);
}

TEST_F(ArenaCar, FullHandbrakeAtSpeedStartsADrift) {
    DriveTo(80);
    EXPECT_FALSE(car->driftingNow);
    car->handbrakeInput = 1;
    car->steerInput = 0.4f;
    bool drifted = false;
    // The comma runs the frame before the flag is read, and the loop ends at the first drifting
    // frame or after 50 frames, which is one second.
    for (int i = 0; i < 50 && !drifted; ++i) Frames(1), drifted = car->driftingNow;
    EXPECT_TRUE(drifted);
}

TEST_F(ArenaCar, FullLockTurnsDoNotTipTheCar) {
    ASSERT_NE(TheManager::carCollision, nullptr);
    for (float kmh : {40.0f, 80.0f}) {
        PlaceAt({0, 0.6f, 0});
        car->steerInput = 0;
        DriveTo(kmh);
        car->gasInput = 0.5f;
        car->steerInput = 1;
        float lowestUp = 1;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            // The y of the car's up vector is the cosine of its lean: 1 is upright, 0 is on its
            // side, and the limit of 0.5 stands for 60 degrees.
            lowestUp = std::min(lowestUp, (rb->rotation() * Vec3::Up()).y);
        }
        EXPECT_GT(lowestUp, 0.5f) << kmh;
        EXPECT_TRUE(TheManager::carCollision->grounded) << kmh;
        car->steerInput = 0;
    }
}

TEST_F(ArenaCar, AScriptedDriveRepeatsBitForBit) {
    auto drive = [&] {
        std::vector<float> track;
        for (int i = 0; i < 600; ++i) {
            car->gasInput = i < 400 ? 1.0f : 0.0f;
            car->brakeInput = i >= 450 ? 1.0f : 0.0f;
            car->steerInput = i > 150 && i < 300 ? 0.6f : (i > 320 && i < 380 ? -0.8f : 0.0f);
            car->handbrakeInput = i > 250 && i < 270 ? 1.0f : 0.0f;
            car->boostInput = i > 100 && i < 200 ? VehicleController::kNosBoost : VehicleController::kNoBoost;
            Frames(1);
            const Vec3 p = TheManager::carObject->transform.position();
            const Quat q = TheManager::carObject->transform.rotation();
            track.insert(track.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car->engineRPM});
        }
        return track;
    };
    const std::vector<float> first = drive();
    SceneManager::Unload();
    // The hub's state is static and outlives the scene, so it is cleared too; otherwise the second
    // drive could start from what the first one left.
    TheManager::Reset();
    Load();
    const std::vector<float> second = drive();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes allows no tolerance, so a difference in the last bit of one float fails.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Each frame adds eight floats, so size - 8 is the last x and size - 6 the last z.
    EXPECT_GT(std::fabs(first[first.size() - 8]) + std::fabs(first[first.size() - 6]),
              50);  // it went somewhere
}

}  // namespace
}  // namespace nl::test
