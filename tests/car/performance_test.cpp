// Stock values raised by upgrade levels, and the garage's bar values.
#include <gtest/gtest.h>

#include "car/car_fixture.h"
#include "car/starting_car.h"
#include "engine/log.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// Stored upgrade levels go in as preferences, the manager turns them into settings in its static
// fields, and the tests read those fields back. Levels writes the preferences and selects the car,
// so it has to run before a computation. Most tests use the combined call, which starts from
// stock; two call the upgrade step directly to show what it does alone. The static results last
// until the next computation overwrites them, so a value needed later must be copied first.
class Performance : public CarTest {
protected:
    // The arguments are engine, transmission, turbo, tyre, suspension and chassis, in that order.
    // The keys start with the same "010" that is made the current car, so the levels belong to the
    // car being computed.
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
    // The expected torque carries a factor of 1.3 on top of 541.54, about 704 in all; with all
    // levels at zero the stock 300 comes out without it.
    EXPECT_NEAR(TheManager::engineTorqueToSet / 1.3f, 541.54f, 0.01f);
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 166.0f);
    EXPECT_NEAR(TheManager::steerHelperToSet, 0.8143f, 1e-4f);
    // Transmission level 3 takes 3/15 off the stock delay: 0.4 - 0.2 = 0.2.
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
    EXPECT_FLOAT_EQ(TheManager::maxSpeedToSet, 166.0f);
    // The bare upgrade step, run twice without the stock step between, adds twice.
    TheManager::GetPerformanceValues();
    // These levels add 16 to the top speed, so a second addition on the 166 left in the static
    // field gives 182.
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
    // The cases sit on both sides of each boundary: 1 to 2 changes FWD to RWD, and 9 to 10 changes
    // RWD to AWD.
    for (auto c : {Case{0, "FWD"}, {1, "FWD"}, {2, "RWD"}, {9, "RWD"}, {10, "AWD"}, {20, "AWD"}}) {
        TheManager::currentTransmissionLevel = c.level;
        EXPECT_EQ(TheManager::defaultDrivelineTransmission(), c.driveline) << c.level;
    }
}

TEST_F(Performance, HighTransmissionLevelsPassANegativeGearDelayUnchanged) {
    Levels(0, 20, 0, 0, 0);
    TheManager::GetStockPerformanceValues();
    TheManager::GetPerformanceValues();
    // This comes to about -0.933, so a floor at zero in the upgrade step would fail here.
    EXPECT_NEAR(TheManager::gearDelayToSet, 0.4f - 20.0f / 15.0f, 1e-6f);
}

// A corrupt or hand-edited profile: each stored level is held to 0..20 with a line naming its key, and
// the car is the one the held levels make (a tyre level of INT_MIN no longer gives a car that never moves).
TEST_F(Performance, AStoredLevelOutsideItsRangeIsHeldToItWithALogLineNamingTheKey) {
    struct Case {
        const char* key;
        int stored, used;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int
    // literal.
    for (auto c : {Case{"010CurrentEngineLevel", 9999, 20},
                   {"010CurrentEngineLevel", -5, 0},
                   {"010CurrentTurboLevel", 2147483647, 20},
                   {"010CurrentTireLevel", 9999, 20},
                   {"010CurrentTireLevel", -2147483647 - 1, 0},
                   {"010CurrentTransmissionLevel", 21, 20},
                   {"010CurrentSuspensionLevel", -1, 0},
                   {"010CurrentChassisLevel", 100, 20}}) {
        // Zeroing every level first leaves the key under test as the only one out of range.
        Levels(0, 0, 0, 0, 0);
        Prefs::SetInt(c.key, c.stored);
        LogCapture log;
        TheManager::GetNormalizedPerformanceValues(true);
        // Copied now because the second computation, with the in-range level stored, overwrites
        // the field.
        const float heldSpeed = TheManager::maxSpeedToSet;
        EXPECT_TRUE(
            log.Contains(std::string(c.key) + " holds " + std::to_string(c.stored) + ", outside 0 to 20"))
            << c.key << " " << c.stored;
        Prefs::SetInt(c.key, c.used);
        TheManager::GetNormalizedPerformanceValues(true);
        EXPECT_FLOAT_EQ(heldSpeed, TheManager::maxSpeedToSet) << c.key << " " << c.stored;
    }
    // Both ends of the range are inclusive, so 20 everywhere must log nothing.
    Levels(20, 20, 20, 20, 20, 20);
    LogCapture quiet;
    TheManager::GetNormalizedPerformanceValues(true);
    EXPECT_TRUE(quiet.lines.empty()) << "the top level is a level";
}

}  // namespace
}  // namespace nl::test
