// The automatic gearbox of the arena car: shift points by revs and load, quick shifts, and revs that
// tell the truth in the air, against a wall and after a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "car/car_collision.h"

#include "vehicle_arena_fixture.h"

namespace nl::test {
namespace {

TEST_F(ArenaCar, PartThrottleReachesTopGearAtModestRevs) {
    struct Case {
        float gas, seconds, maxRpm;
    };
    // Once the car sat in 2nd at 6,450 rpm for ever at half throttle, in 4th at 0.8.
    for (auto c : {Case{0.5f, 40, 5000}, Case{0.8f, 40, 6300}, Case{1.0f, 40, 7000}}) {
        Load();
        PlaceAt({0, 0.6f, 110});  // up the straight
        car->gasInput = c.gas;
        Frames(static_cast<int>(c.seconds / 0.02f));
        EXPECT_EQ(car->currentGear, car->totalGears() - 1) << "gas " << c.gas;
        EXPECT_LT(car->engineRPM, c.maxRpm) << "gas " << c.gas;
    }
}

TEST_F(ArenaCar, UpshiftsAtFullThrottleKeepTheCarPulling) {
    PlaceAt({0, 0.6f, 110});
    car->gasInput = 1;
    int shifts = 0, lastGear = car->currentGear;
    float worstDip = 0, peak = 0;
    for (int i = 0; i < 1000; ++i) {
        Frames(1);
        peak = std::max(peak, car->speed);
        worstDip = std::max(worstDip, peak - car->speed);
        if (car->currentGear != lastGear) ++shifts, lastGear = car->currentGear;
    }
    EXPECT_GE(shifts, 4);
    // Each shift once cost 0.4 s of drive and about 3 km/h.
    EXPECT_LT(worstDip, 1.0f) << "km/h lost in the worst shift";
}

TEST_F(ArenaCar, RevsStayAtTheRedLineInTheAirAndAtTheStallAgainstAWall) {
    // Dropped from a height at full gas: the wheels run free but the limiter holds.
    rb->MovePosition({0, 40, 300});
    car->gasInput = 1;
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        highest = std::max(highest, car->engineRPM);
    }
    EXPECT_LE(highest, car->maxEngineRPM + 1) << "once 7,700";

    // Into the crash wall from speed (it bounces back off it), then held against it at full gas.
    Load();
    PlaceAt({-60, 0.6f, -20});
    car->gasInput = 1;
    int gearChangesAfterCrash = 0;
    bool crashed = false;
    int gearBefore = 0;
    for (int i = 0; i < 400; ++i) {
        const int g = car->currentGear;
        Frames(1);
        if (!crashed && TheManager::carCollision->impacts > 0) {
            crashed = true;
            gearBefore = g;
        }
        if (crashed && car->currentGear != g) ++gearChangesAfterCrash;
    }
    ASSERT_TRUE(crashed);
    EXPECT_GE(gearBefore, 2);
    EXPECT_EQ(car->currentGear, 0);
    EXPECT_EQ(gearChangesAfterCrash, 1) << "straight down to first, not one gear at a time";
    EXPECT_LT(std::fabs(car->roadSpeed), 0.5f) << "the speedometer reads the standing car";
    EXPECT_NEAR(car->engineRPM, car->stallRPM, 50) << "the converter's stall, not the old 5,475";
}

TEST(GearboxShiftPoints, LoadRaisesTheShiftRevsAndTheyNeverOverlap) {
    VehicleController c;
    for (float load : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_LT(c.DownshiftRevs(load) + 600, c.UpshiftRevs(load)) << load;
        if (load > 0) {
            EXPECT_GT(c.UpshiftRevs(load), c.UpshiftRevs(load - 0.25f)) << load;
        }
    }
    EXPECT_NEAR(c.UpshiftRevs(1), c.RevsAt(0, c.gearTopSpeed(0) * 0.96f), 1) << "full load as before";
}

}  // namespace
}  // namespace nl::test
