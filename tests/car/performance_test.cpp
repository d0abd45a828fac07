// Stock values raised by upgrade levels, and the garage's bar values.
#include <gtest/gtest.h>

#include "car/car_fixture.h"
#include "car/starting_car.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// These tests need no car in the scene: they store upgrade levels, have the hub compute, and read
// its static results.
class Performance : public CarTest {
protected:
    // The arguments run engine, transmission, turbo, tyre, suspension, chassis. Selecting car
    // "010" belongs here because the stored keys carry that ID.
    void Levels(int e, int t, int u, int w, int s, int chassis = 0) {
        Prefs::SetInt("010CurrentEngineLevel", e);
        Prefs::SetInt("010CurrentTransmissionLevel", t);
        Prefs::SetInt("010CurrentTurboLevel", u);
        Prefs::SetInt("010CurrentTireLevel", w);
        Prefs::SetInt("010CurrentSuspensionLevel", s);
        Prefs::SetInt("010CurrentChassisLevel", chassis);
        TheManager::currentCarID = "010";
    }
};

// Car "010" carries the stock values of the worked example: torque 300, top speed 150, handling 0.5,
// gear delay 0.4, off-road 1.0.
TEST_F(Performance, WorkedExampleGivesTheDocumentedSettingsAndBars) {
    Levels(2, 3, 1, 4, 6, 7);
    TheManager::GetNormalizedPerformanceValues(true);
    // The documented 541.54 leaves out a factor of 1.3, so the hub's own setting is about 704.
    EXPECT_NEAR(TheManager::engineTorqueToSet / 1.3f, 541.54f, 0.01f);
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 166.0f);
    EXPECT_NEAR(TheManager::steerHelperToSet, 0.8143f, 1e-4f);
    // Each transmission level takes a fifteenth off the delay: 0.4 - 3/15 = 0.2.
    EXPECT_NEAR(TheManager::gearDelayToSet, 0.2f, 1e-6f);
    EXPECT_NEAR(TheManager::turboToSet, 0.0714f, 1e-4f);
    EXPECT_NEAR(TheManager::currentOffroadAbility, 1.4f, 1e-6f);
    EXPECT_NEAR(TheManager::normalizedTorque, 0.16f, 1e-6f);
    EXPECT_NEAR(TheManager::normalizedHandling, 0.8143f, 1e-4f);
    EXPECT_NEAR(TheManager::normalizedOffroad, 0.1667f, 1e-4f);
    EXPECT_EQ(TheManager::currentDriveline, "RWD");
}

TEST_F(Performance, EveryComputationStartsAgainFromTheStockValues) {
    Levels(2, 3, 1, 4, 6);
    TheManager::GetNormalizedPerformanceValues(false);
    TheManager::GetNormalizedPerformanceValues(false);
    // These levels add 16 to the stock 150. A second call that built on the first would give 182.
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 166.0f);
    // The bare upgrade step, run twice without the stock step between, adds twice.
    TheManager::GetPerformanceValues();
    // GetPerformanceValues adds to whatever is there, 166 + 16, so GetStockPerformanceValues has
    // to come before it whenever a fresh result is wanted.
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 182.0f);
}

TEST_F(Performance, AllLevelsZeroGiveTheStockValues) {
    Levels(0, 0, 0, 0, 0);
    TheManager::GetNormalizedPerformanceValues(true);
    EXPECT_FLOAT_EQ(TheManager::engineTorqueToSet, 300.0f);
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 150.0f);
    EXPECT_FLOAT_EQ(TheManager::steerHelperToSet, 0.5f);
    EXPECT_FLOAT_EQ(TheManager::gearDelayToSet, 0.4f);
    EXPECT_FLOAT_EQ(TheManager::turboToSet, 0.0f);
    EXPECT_EQ(TheManager::currentDriveline, "FWD");
}

TEST_F(Performance, DrivelineFollowsTheTransmissionLevel) {
    struct Case {
        int level;
        const char* driveline;
    };
    // The levels sit on both sides of each change, 1 to 2 and 9 to 10. The hub's field is set
    // directly, so no stored key plays a part.
    for (auto c : {Case{0, "FWD"}, {1, "FWD"}, {2, "RWD"}, {9, "RWD"}, {10, "AWD"}, {20, "AWD"}}) {
        TheManager::currentTransmissionLevel = c.level;
        EXPECT_EQ(TheManager::defaultDrivelineTransmission(), c.driveline) << c.level;
    }
}

TEST_F(Performance, HighTransmissionLevelsPassANegativeGearDelayUnchanged) {
    Levels(0, 20, 0, 0, 0);
    TheManager::GetStockPerformanceValues();
    TheManager::GetPerformanceValues();
    // 0.4 - 20/15 is about -0.933. This step does not stop at zero, so code that uses the delay
    // must expect a negative number.
    EXPECT_NEAR(TheManager::gearDelayToSet, 0.4f - 20.0f / 15.0f, 1e-6f);
}

}  // namespace
}  // namespace nl::test
