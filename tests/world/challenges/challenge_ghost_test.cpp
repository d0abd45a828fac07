// The ghost: a run's path and checkpoint times kept per level when it got further or was sooner, shown
// on the next attempt with the gap at each checkpoint; a stored ghost that is not one is ignored.
#include "challenge_fixture.h"
#include "world/challenges/challenge_ghost.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

class GhostWorld : public ChallengeWorld {
protected:
    void SetUp() override {
        ChallengeWorld::SetUp();
        Prefs::SetInt("Cash", 1000);
        StarterFields s;
        s.time = 100;
        Starter(s, {{0, 1, 40}, {0, 1, 80}, {0, 1, 120}});
        Build();
        ghost = runner->gameObject->AddComponent<ChallengeGhost>();
        ghost->runner = runner;
    }
    ChallengeGhost* ghost = nullptr;
};

TEST_F(GhostWorld, TheBestRunSoFarRidesAlongOnTheNextAttemptWithItsGaps) {
    const std::string key = ChallengeGhost::KeyFor("TimeTrial", "0", 0);
    EnterAndAccept({0, 1, 0});
    EXPECT_FALSE(ghost->showing());  // nothing stored yet
    DriveTo({0, 1, 40}, 10);
    DriveTo({0, 1, 80}, 10);
    runner->LeaveButton();
    Frames(20);
    GhostRun first;
    std::string why;
    ASSERT_TRUE(GhostRun::Decode(Prefs::GetString(key), first, why)) << why;
    ASSERT_EQ(first.checkpointTimes.size(), 2u);
    EXPECT_GT(first.poses.size(), 40u);

    // The next attempt, faster: the ghost is out there and the gap is negative at the first checkpoint.
    DriveTo({0, 1, -20});
    EnterAndAccept({0, 1, 0});
    ASSERT_TRUE(ghost->showing());
    Frames(50);
    EXPECT_LT(ghost->ghostCar()->transform.position().z, host.car->transform.position().z + 20);
    DriveTo({0, 1, 40}, 20);
    ASSERT_TRUE(host.shown["ghostGapParent"]);
    EXPECT_EQ(host.text["ghostGapLabel"][0], '-');
    // Only as far (one checkpoint) and then left: the better ghost of two checkpoints stays.
    runner->LeaveButton();
    Frames(20);
    GhostRun kept;
    ASSERT_TRUE(GhostRun::Decode(Prefs::GetString(key), kept, why));
    EXPECT_EQ(kept.checkpointTimes.size(), 2u);
    EXPECT_FALSE(ghost->showing());
}

TEST_F(GhostWorld, AStoredGhostThatIsNotOneIsIgnoredWithALineAndReplaced) {
    const std::string key = ChallengeGhost::KeyFor("TimeTrial", "0", 0);
    for (const char* bad : {"garbage", "ghost1|1,x|", "ghost1|1|0 1 2 3;"}) {
        GhostRun g;
        std::string why;
        EXPECT_FALSE(GhostRun::Decode(bad, g, why)) << bad;
        EXPECT_FALSE(why.empty());
    }
    Prefs::SetString(key, "ghost1|1|0 1 2 3;");
    LogCapture log;
    EnterAndAccept({0, 1, 0});
    EXPECT_TRUE(log.Contains("Ghost \"GhostTimeTrial0L0\" ignored"));
    EXPECT_FALSE(ghost->showing());
    DriveTo({0, 1, 40}, 15);
    runner->LeaveButton();
    Frames(20);
    GhostRun g;
    std::string why;
    EXPECT_TRUE(GhostRun::Decode(Prefs::GetString(key), g, why)) << why;
}

}  // namespace
}  // namespace nl::test
