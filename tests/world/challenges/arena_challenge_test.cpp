// The starting car, unchanged, wins a challenge of each kind on the arena's straight under the
// autopilot: real vehicle physics through the real trigger volumes, the real HUD, the real store.
#include <gtest/gtest.h>

#include "arena_challenge_fixture.h"
#include "engine/scene_object.h"

namespace nl::test {

namespace {

using State = ChallengeRunner::State;

// An event record as JSON. extra is placed straight before the closing brace, so it is either
// empty or starts with a comma, as in ,"time":60.
std::string Record(const std::string& type, const std::string& extra) {
    return "{\"type\":\"EventProperties\",\"eventType\":\"" + type + "\",\"eventNo\":\"0\",\"eventName\":\"" +
           type + "\",\"winCash\":300,\"loseCash\":100" + extra + "}";
}
// A starter on the centre line at z with a trigger box 10 m wide and deep around it: for z = 40
// the car meets it from 35 to 45.
std::string StarterAt(const std::string& type, float z, const std::string& extra, const char* tag = "event") {
    return "{\"name\":\"" + type + "Starter\",\"position\":[0,0," + std::to_string(z) +
           "],\"children\":[{\"name\":\"Trigger\",\"tag\":\"" + tag + "\",\"position\":[0,0.6,0],\"components\":[" +
           Record(type, extra) + ",{\"type\":\"BoxCollider\",\"isTrigger\":true,\"center\":[0,1,0],\"size\":[10,3,10]}]}]}";
}
// Returns the inside of an object with its children list still open, so the caller can add more
// children, each with a leading comma, and has to close it with ]}. Two positions give children
// "0" and "1", and the keeper lists the same names in the same order.
std::string Checkpoints(const std::vector<float>& zs, float y = 0) {
    std::string names, kids;
    for (size_t i = 0; i < zs.size(); ++i) {
        names += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
        kids += (i ? ",{" : "{") + std::string("\"name\":\"") + std::to_string(i) + "\",\"position\":[0," +
                std::to_string(y) + "," + std::to_string(zs[i]) + "]}";
    }
    return "\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[" + names + "]}],\"children\":[" + kids;
}

TEST_F(ArenaChallenge, TheStartingCarWinsATimeTrialDownTheStraight) {
    Write("Events/EventStarters/0/TimeTrial/0", StarterAt("TimeTrial", 40, ",\"time\":60"));
    Write("Events/0/TimeTrials/0_TimeTrial", "{\"name\":\"Course\"," + Checkpoints({200, 400, 600}) + "]}");
    Start();
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Running; }, 30));
    // The 100 of loseCash is gone as soon as the run starts: 1000 - 100 = 900. The win then adds
    // winCash, 900 + 300 = 1200.
    EXPECT_EQ(Prefs::GetInt("Cash"), 900);
    EXPECT_TRUE(host.hud.Shown("timeTrialDashboardParent"));
    EXPECT_EQ(host.hud.Text("totalCheckpointLabel"), "3");
    // Waits longer than the trial's 60 s, so a run that used up its time could still get to
    // Results; lastWon tells a win from that.
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Results; }, 70));
    EXPECT_TRUE(runner->lastWon());
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1200);
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::FreeRoam; }, 15));
    EXPECT_EQ(autopilot->wins, 1);
}

TEST_F(ArenaChallenge, TheStartingCarClimbsAParkourAndSmashesAStreetShow) {
    // A raised run: a ramp up to 1.5 m, a platform, a ramp down; the checkpoints on top and after.
    auto slab = [](const char* name, float z, float y, float len, float pitch) {
        // A box 8 m wide and 0.4 m thick, given by its centre; the text starts with a comma so
        // that it can follow the checkpoints in the open children list.
        return ",{\"name\":\"" + std::string(name) + "\",\"position\":[0," + std::to_string(y) + "," + std::to_string(z) +
               "],\"rotation\":[" + std::to_string(pitch) + ",0,0],\"components\":[{\"type\":\"BoxCollider\",\"size\":[8,0.4," +
               std::to_string(len) + "]}]}";
    };
    Write("Events/EventStarters/0/Parkour/0", StarterAt("Parkour", 40, ""));
    // The pieces join without a step. A 14.1 m ramp at 6.1 degrees rises 14.1 * sin 6.1 = 1.5 m
    // and covers about 14 m of road, z 120 to 134. The platform's surface is at 1.3 + 0.2 = 1.5
    // and runs from 134 to 196, where the second ramp leads down to 210. Checkpoint 170 is
    // therefore on the platform and 250 back on the road.
    Write("Events/0/Parkours/0_Parkour", "{\"name\":\"Course\"," + Checkpoints({170, 250}, 0) +
                                             slab("RampUp", 127, 0.55f, 14.1f, -6.1f) + slab("Top", 165, 1.3f, 62, 0) +
                                             slab("RampDown", 203, 0.55f, 14.1f, 6.1f) + "]}");
    Start();
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Running; }, 30));
    // The flag belongs to the run: set while the parkour is going, cleared again by the time the
    // results show.
    EXPECT_TRUE(TheManager::dontApplyDownforce);
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Results; }, 90));
    EXPECT_TRUE(runner->lastWon());
    EXPECT_EQ(Prefs::GetInt("ParkourLevel0"), 1);
    EXPECT_FALSE(TheManager::dontApplyDownforce);
}

TEST_F(ArenaChallenge, TheStartingCarSmashesEnoughPointBoxesAgainstTheClock) {
    std::string boxes;
    // Five boxes 40 m apart, from z = 120 to 280, alternately 2 m left and right of the centre
    // line, so a straight drive down the middle does not line up with them.
    for (int i = 0; i < 5; ++i)
        boxes += ",{\"name\":\"Box" + std::to_string(i) + "\",\"tag\":\"pointbox\",\"position\":[" +
                 std::to_string(i % 2 ? 2 : -2) + ",0.6," + std::to_string(120 + 40 * i) +
                 "],\"components\":[{\"type\":\"BoxCollider\",\"isTrigger\":true,\"size\":[1.2,1.2,1.2]}]}";
    Write("Events/EventStarters/0/StreetShow/0", StarterAt("StreetShow", 40, ",\"time\":45,\"requiredPointsToComplete\":1200"));
    Write("Events/0/StreetShows/0_StreetShow", "{\"name\":\"Course\"," + Checkpoints({60}, 0.6f) + boxes + "]}");
    Start();
    // The 90 s also cover the drive to the starter, as there is no separate wait for Running here.
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Results; }, 90));
    EXPECT_TRUE(runner->lastWon());
    EXPECT_GE(runner->smashPoints, 1200);
    EXPECT_EQ(Prefs::GetInt("StreetShowLevel0"), 1);
}

TEST_F(ArenaChallenge, TheStartingCarPassesASpeedCameraFastEnough) {
    // Written out by hand because a camera differs from StarterAt: its own tag, a keeper with the
    // required speed, and a box 40 m wide but 2 m deep, which spans the road as a gate at z = 400.
    Write("Events/EventStarters/0/SpeedCamera/0",
          "{\"name\":\"Camera\",\"position\":[0,0,400],\"children\":[{\"name\":\"Trigger\",\"tag\":\"speedCamera\","
          "\"components\":[" + Record("SpeedCamera", ",\"cashReward\":300,\"cupReward\":3") +
          ",{\"type\":\"SpeedCameraKeeper\",\"requiredSpeed\":60},{\"type\":\"BoxCollider\",\"isTrigger\":true,"
          "\"center\":[0,2,0],\"size\":[40,4,2]}]}]}");
    Start();
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("SpeedCameraLevel0") == 1; }, 60));
    // No stake is taken for a camera, although Record writes a loseCash: 1000 + 300 = 1300.
    EXPECT_EQ(Prefs::GetInt("Cash"), 1300);
    EXPECT_GE(runner->currentSpeed, 60);
    EXPECT_TRUE(runner->captured);
    // The capture lasts a while beyond the win and ends by itself; once it has, time must run at
    // normal speed again.
    ASSERT_TRUE(RunUntil([&] { return !runner->captured; }, 5));
    EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace nl::test
