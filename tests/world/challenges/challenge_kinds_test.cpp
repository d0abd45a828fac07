// Each kind's own rules, driven through real trigger volumes: laps and extra time, parkour returns and
// skips, street-show points against the clock, drift points with the double boost and the wrong way,
// and the speed camera's required speed and capture.
#include "challenge_fixture.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

// Two checkpoints over two laps make four crossings. The marker index runs 0, 1, then back to 0
// with the lap, and the lap label counts finished laps, so it reads 1 after the second crossing
// and 2 at the win.
TEST_F(ChallengeWorld, TimeTrialLapsReturnTheMarkerToTheFirstCheckpointAndExtraTimeCostsADiamond) {
    Prefs::SetInt("Cash", 1000);
    Prefs::SetInt("Diamond", 3);
    StarterFields s;
    s.lap = 2;
    s.time = 100;
    Starter(s, {{0, 1, 30}, {0, 1, 60}});
    Build();
    EnterAndAccept({0, 1, 0});
    EXPECT_TRUE(host.shown["timeTrialLapParent"]);
    EXPECT_EQ(host.text["totalLapLabel"], "2");
    EXPECT_EQ(host.text["totalCheckpointLabel"], "2");
    DriveTo({0, 1, 30});
    EXPECT_EQ(runner->currentCheckpointNumber, 1);
    DriveTo({0, 1, 60});
    EXPECT_EQ(runner->state(), State::Running);
    EXPECT_EQ(host.text["currentLapLabel"], "1");
    EXPECT_EQ(host.text["completedCheckpointLabel"], "0");
    EXPECT_EQ(runner->currentCheckpointNumber, 0);

    // No frames are stepped between the two readings, so their difference is the bought time
    // alone: three diamonds at 5 seconds each give 15, and the fourth call must leave both the
    // clock and the diamonds as they are.
    const float before = runner->ClockTime();
    for (int i = 0; i < 4; ++i) runner->ExtraTime();  // the fourth finds no diamond
    EXPECT_NEAR(runner->ClockTime(), before + 15, 0.01);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    EXPECT_EQ(host.text["extraTimeLabel"], "EXTRA TIME:  +5 SECONDS!");

    DriveTo({0, 1, 30});
    DriveTo({0, 1, 60});
    EXPECT_EQ(runner->state(), State::Results);
    EXPECT_EQ(host.text["currentLapLabel"], "2");
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 1);
}

// The marker index names the checkpoint still to be reached, so a return goes to the one before
// it, or to the start while the index is 0. Each landing place is 3 m above its point: y = 1
// becomes y = 4.
TEST_F(ChallengeWorld, ParkourReturnsToTheLastCheckpointAndSkipsForADiamond) {
    Prefs::SetInt("Cash", 1000);
    StarterFields s;
    s.type = "Parkour";
    Starter(s, {{0, 1, 30}, {0, 1, 60}, {0, 1, 90}});
    Build();
    EnterAndAccept({0, 1, 0});
    EXPECT_TRUE(TheManager::dontApplyDownforce);
    EXPECT_EQ(host.text["parkourTotal"], "3");
    DriveTo({20, 1, 10});
    runner->ReturnParkour();
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(host.car->transform.position(), {0, 4, 0}), 0, 0.05);
    EXPECT_TRUE(runner->resetingCar);

    DriveTo({0, 1, 30});
    EXPECT_EQ(host.text["parkourCompleted"], "1");
    DriveTo({0, 1, 50});
    runner->ReturnParkour();  // back above checkpoint 0 though the marker is on 1
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(host.car->transform.position(), {0, 4, 30}), 0, 0.05);

    runner->NextParkourCheckpoint();  // no diamonds: nothing moves
    EXPECT_EQ(runner->currentCheckpointNumber, 1);
    // Two diamonds pay for exactly two skips. The first moves the marker from 1 to 2 and sets the
    // car above the skipped checkpoint at z = 60; the second, on the last checkpoint, ends the run
    // at z = 90.
    Prefs::SetInt("Diamond", 2);
    runner->NextParkourCheckpoint();
    EXPECT_EQ(runner->currentCheckpointNumber, 2);
    EXPECT_EQ(host.text["extraTimeLabel"], "MOVED TO THE NEXT CHECKPOINT!");
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(host.car->transform.position(), {0, 4, 60}), 0, 0.05);
    runner->NextParkourCheckpoint();  // on the last one: the win, car above it
    EXPECT_EQ(runner->state(), State::Results);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    EXPECT_EQ(Prefs::GetInt("ParkourLevel0"), 1);
    // The downforce switch must be back by the win itself, while the results are still up, not
    // only after the player leaves them.
    EXPECT_FALSE(TheManager::dontApplyDownforce);
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(host.car->transform.position(), {0, 4, 90}), 0, 0.05);
}

// Runs a street show on a hand-written course. SetUpShow returns with the challenge already
// accepted, so a test needs only to choose the clock's length, which decides whether there is time
// to win.
class StreetShowWorld : public ChallengeWorld {
protected:
    void SetUpShow(float time) {
        Prefs::SetInt("Cash", 1000);
        StarterFields s;
        s.type = "StreetShow";
        s.required = 1000;
        s.time = time;
        Starter(s, {{0, 1, 10}});
        // Boxes along x = 0 ahead of the grid, one anti box off to the side.
        const std::string path = challenge_content::CoursePath(0, "StreetShows", "StreetShow", "0");
        std::string boxes;
        // Five boxes at z = 30, 45, 60, 75 and 90. At 300 points each they give 1500 in all, so
        // the required 1000 can be reached even after one anti box has taken 300 away.
        for (int i = 0; i < 5; ++i)
            boxes += ",{\"name\":\"Box" + std::to_string(i) + "\",\"tag\":\"pointbox\",\"position\":[0,1," +
                     std::to_string(30 + 15 * i) +
                     "],\"components\":[{\"type\":\"BoxCollider\",\"isTrigger\":true,\"size\":[2,2,2]}]}";
        // The anti box is 20 m to the side and only 2 m wide, so a drive along x = 0 cannot touch
        // it and a test hits it only by going there.
        boxes += ",{\"name\":\"Anti\",\"tag\":\"antibox\",\"position\":[20,1,10],\"components\":[{\"type\":"
                 "\"BoxCollider\",\"isTrigger\":true,\"size\":[2,2,2]}]}";
        // The course has to be written before Build and under the path for this kind and number.
        // Its only checkpoint is the grid, where the car is placed at the start.
        Write(path,
              "{\"name\":\"Course\",\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[\"Grid\"]}],"
              "\"children\":[{\"name\":\"Grid\",\"position\":[0,1,10]}" +
                  boxes + "]}");
        Build();
        EnterAndAccept({0, 1, 0});
    }
};

// The total goes -300, 0, 900, 1200 and passes the required 1000 only at the fifth box. The slider
// stays within 0 and 1 although the points go below zero and beyond the requirement.
TEST_F(StreetShowWorld, PointsAgainstTheClockWinOnceAndTheStreakShowsPlusAndMinus) {
    SetUpShow(60);
    EXPECT_NEAR(Vec3::Distance(host.car->transform.position(), {0, 1, 10}), 0, 1);  // on the grid
    DriveTo({20, 1, 10});  // the anti box first
    EXPECT_EQ(runner->smashPoints, -300);
    EXPECT_EQ(host.text["smashPointLabel"], "Smash:  -300");
    EXPECT_EQ(host.colour["streetShowCurrentPointsLabel"].r, 1);
    EXPECT_EQ(host.value["streetShowSlider"], 0);
    Frames(110);  // the streak ends 2 s after the last hit
    EXPECT_FALSE(host.shown["smashPointParent"]);
    DriveTo({0, 1, 30});
    // The earlier streak has ended, so the popup counts this box alone and shows +300, while the
    // total label shows -300 + 300 = 0.
    EXPECT_EQ(host.text["smashPointLabel"], "Smash:  +300");
    EXPECT_EQ(host.text["streetShowCurrentPointsLabel"], "0");
    EXPECT_EQ(host.colour["streetShowCurrentPointsLabel"].g, 1);
    for (int z : {45, 60, 75}) DriveTo({0, 1, static_cast<float>(z)});
    EXPECT_EQ(runner->smashPoints, 900);
    EXPECT_EQ(runner->state(), State::Running);
    DriveTo({0, 1, 90});
    EXPECT_EQ(runner->state(), State::Results);
    EXPECT_EQ(host.value["streetShowSlider"], 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1300);
    // At 50 frames a second this is 84 seconds, well past the 60 second clock, so a clock still
    // running after the win would have ended by now.
    Frames(60 * 70);  // the clock stopped: no loss follows
    EXPECT_EQ(Prefs::GetInt("TotalWin"), 1);
    EXPECT_EQ(Prefs::GetInt("StreetShowLevel0"), 1);
}

// The 2 second clock runs out with no box hit and the run is lost. The later 5 x 300 = 1500 points
// exceed the required 1000, yet the level stays 0 and the cash stays at 800.
TEST_F(StreetShowWorld, AfterTheClockEndsPointsCountButCannotWin) {
    SetUpShow(2);
    ASSERT_TRUE(FramesUntil([&] { return runner->state() == State::Results; }, 5));
    for (int i = 0; i < 5; ++i) runner->StreetShowPointUp(300);
    EXPECT_EQ(runner->smashPoints, 1500);
    EXPECT_EQ(Prefs::GetInt("StreetShowLevel0"), 0);
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
}

// Stands in for the car's drift scoring. The pending metres become points only when the host's
// FinishedScore is called, by Bank or by the run itself at its end.
class DriftWorld : public ChallengeWorld {
protected:
    void SetUpContest(bool along) {
        Prefs::SetInt("Cash", 1000);
        Prefs::SetInt("Diamond", 1);
        StarterFields s;
        s.type = "DriftExtreme";
        s.required = 500;
        s.time = 30;
        // True scores the drift along the checkpoints, with the result decided at the last one;
        // false is the timed contest, won as soon as the requirement is met.
        s.checkpointMode = along;
        Starter(s, {{0, 1, 40}, {0, 1, 80}});
        Build();
        host.onFinishedScore = [this] {
            // The multiplier is applied when the drift is banked, so a boost bought in the middle
            // of a drift doubles all of its pending metres.
            if (pending > 0) runner->AddDriftPoints(pending * runner->driftMultiplier);
            // Cleared so that a later FinishedScore does not bank the same drift again.
            pending = 0;
        };
        EnterAndAccept({0, 1, 0});
    }
    void Bank(float metres) {
        pending = metres;
        host.FinishedScore();
    }
    float pending = 0;
};

// 200 + 250 = 450 of 500 fills the slider to 0.9. The one diamond buys the boost, and 50 metres
// then count as 100, which takes the total to 550 and wins.
TEST_F(DriftWorld, TimedContestWinsWhenTheBankedPointsReachTheRequirement) {
    SetUpContest(false);
    EXPECT_TRUE(TheManager::driftExtremeMode);
    EXPECT_TRUE(TheManager::driftMode);
    EXPECT_GT(host.driftGripApplied, 0);
    Bank(200);
    Bank(250);
    EXPECT_NEAR(host.value["driftExtremeSlider"], 0.9f, 1e-5);
    EXPECT_EQ(runner->state(), State::Running);
    runner->DoubleDrift();
    EXPECT_EQ(runner->driftMultiplier, 2);
    EXPECT_EQ(host.value["doubleDriftSlider"], 1);
    EXPECT_EQ(host.drain["doubleDriftSlider"], 10);  // the bar runs out with the boost
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    Bank(50);  // 100 with the boost
    EXPECT_EQ(runner->state(), State::Results);
    EXPECT_EQ(host.text["driftExtremeCurrentPointsLabel"], "550");
    EXPECT_FALSE(TheManager::driftExtremeMode);
    // The boost runs its 10 s whatever happens to the contest.
    Frames(490);
    // 490 frames at 50 a second are 9.8 seconds, just short of the boost's end; 20 more make 10.2
    // and pass it.
    EXPECT_EQ(runner->driftMultiplier, 2);
    Frames(20);
    EXPECT_EQ(runner->driftMultiplier, 1);
    // Another 48 seconds go beyond the contest's 30 second clock: the win must still be counted
    // once.
    Frames(60 * 40);
    EXPECT_EQ(Prefs::GetInt("DriftExtremeLevel0"), 1);
    EXPECT_EQ(Prefs::GetInt("TotalWin"), 1);
}

TEST_F(DriftWorld, AlongCheckpointsTheWrongWayStopsScoringAndTooFewPointsLose) {
    SetUpContest(true);
    EXPECT_TRUE(runner->activateWrongWay);
    // Places the car exactly and steps one frame, because the checks below turn on a hundredth of
    // a metre that a driven approach could not hit reliably.
    auto at = [&](float z) {
        host.PlaceCar({0, 1, z}, Quat::Identity());
        Frames(1);
    };
    at(20);
    at(19.5f);  // farther from the marker than before: the wrong way is measured from here
    at(7.5f);   // 12 m from there: not yet
    EXPECT_FALSE(runner->wrongWay);
    // 19.5 - 7.49 = 12.01 m, while 7.5 gave exactly 12: the warning needs more than 12 m, not 12
    // itself.
    at(7.49f);
    EXPECT_TRUE(runner->wrongWay);
    EXPECT_TRUE(host.shown["wrongWayParent"]);
    DriveTo({0, 1, 39});  // nearer than ever: the warning goes; then the checkpoint resets it
    EXPECT_FALSE(runner->wrongWay);
    DriveTo({0, 1, 40});
    EXPECT_EQ(host.text["driftCurrentCheckpointLabel"], "1");
    Bank(300);
    pending = 100;  // a drift still running at the last checkpoint is banked there
    DriveTo({0, 1, 80});
    EXPECT_EQ(runner->state(), State::Results);
    // 300 banked plus the 100 still pending make 400, below the required 500, so reaching the last
    // checkpoint ends in a loss and the level stays 0.
    EXPECT_EQ(runner->currentDriftPoints, 400);
    EXPECT_EQ(Prefs::GetInt("DriftExtremeLevel0"), 0);
    // Leaving restores normal grip.
    Frames(200);
    runner->LeaveButton();
    Frames(20);
    EXPECT_FALSE(TheManager::driftExtremeMode);
    EXPECT_FALSE(TheManager::driftMode);
    EXPECT_FALSE(runner->driftEventMode);
}

// Two levels of one camera share a place, so a capture must remove the first and bring in the
// second. The slow passes come first because they must leave the camera, the cash and the level
// untouched.
TEST_F(ChallengeWorld, SpeedCameraCapturesAtTheRequiredSpeedAndShowsHowFarOffOtherwise) {
    Prefs::SetInt("Cash", 100);
    StarterFields cam;
    cam.type = "SpeedCamera";
    cam.requiredSpeed = 120;
    cam.winCash = 700;
    cam.loseCash = 0;
    cam.cashReward = 700;
    cam.cupReward = 2;
    cam.at = {0, 1, 100};
    Starter(cam);
    StarterFields next = cam;
    next.level = 1;
    next.requiredSpeed = 130;
    Starter(next);
    Build({0, 1, 0});
    // One drive past the camera below its required speed; a very slow one is passed over without
    // the too-slow panel.
    struct Pass {
        float kmh;
        bool tooSlowPanel;
    };
    for (const Pass& p : {Pass{29.9f, false}, Pass{119.6f, true}}) {
        // Forgets what the previous pass showed, so a panel left from it cannot satisfy the checks
        // of this one.
        host.shown.clear();
        host.car->transform.SetPosition({0, 1, 60});
        host.rb->MovePosition({0, 1, 60});
        // DriveTo is given metres per second here, hence the division by 3.6 in each drive: 119.6
        // km/h is about 33.2 m/s.
        Frames(2);
        // The approach opens the camera's panel; it closes before the camera is passed.
        DriveTo({0, 1, 85}, p.kmh / 3.6f);
        EXPECT_TRUE(host.shown["fastEventInfoParent"]) << p.kmh;
        EXPECT_EQ(host.text["fastEventCashLabel"], "700");
        DriveTo({0, 1, 130}, p.kmh / 3.6f);
        EXPECT_FALSE(host.shown["fastEventInfoParent"]) << p.kmh;
        EXPECT_EQ(host.shown["tooSlowParent"], p.tooSlowPanel) << p.kmh;
    }
    // The speed is cut to whole numbers, not rounded: 119.6 rounded would read 120, the same as
    // the required speed the car has just missed.
    EXPECT_EQ(host.text["tooSlowCapturedSpeedLabel"], "119");
    EXPECT_EQ(host.text["tooSlowRequiredSpeedLabel"], "120");
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);

    host.rb->MovePosition({0, 1, 60});
    Frames(2);
    DriveTo({0, 1, 130}, 121 / 3.6f);
    ASSERT_TRUE(runner->captured);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(host.text["speedCapturedSpeedLabel"], "121");
    // 100 + 700 for the win; the two slow passes cost nothing as loseCash is 0.
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
    EXPECT_EQ(Prefs::GetInt("SpeedCameraLevel0"), 1);
    EXPECT_EQ(Prefs::GetInt("TotalWin"), 1);
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 0);
    Frames(1);
    // The lookup includes inactive objects, so finding nothing means the won level's camera is
    // really gone and not just switched off.
    EXPECT_EQ(scene->FindIncludingInactive("SpeedCamera0L0"), nullptr);
    EXPECT_NE(scene->FindIncludingInactive("SpeedCamera0L1"), nullptr);
    // The capture froze the game by setting the time scale to 0; closing its panel is what sets
    // time going again.
    runner->DisableCapturedSpeed();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(runner->captured);
}

TEST_F(ChallengeWorld, StoredReductionsLowerASpeedCamerasRequiredSpeed) {
    StarterFields cam;
    cam.type = "SpeedCamera";
    cam.requiredSpeed = 150;
    Starter(cam);
    Prefs::SetInt("0SpeedCamera0LowerSpeed", 2);
    Build();
    Frames(1);
    auto* keeper = scene->FindComponent<SpeedCameraKeeper>();
    ASSERT_NE(keeper, nullptr);
    // Two stored reductions take 10 each from the 150 in the starter: 150 - 2 x 10 = 130.
    EXPECT_FLOAT_EQ(keeper->requiredSpeed, 130);
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// Destroying the runner in the middle of a run is neither a win nor a loss on the course: the
// stake of 200 stays paid (1000 to 800), the level stays 0, and the global downforce switch, which
// outlives the scene's objects, must be put back.
TEST_F(ChallengeWorld, LeavingTheWorldMidParkourKeepsTheStakeAndTakesNoModeAlong) {
    Prefs::SetInt("Cash", 1000);
    StarterFields s;
    s.type = "Parkour";
    Starter(s, {{0, 1, 30}, {0, 1, 60}});
    Build();
    EnterAndAccept({0, 1, 0});
    ASSERT_TRUE(TheManager::dontApplyDownforce);
    // The capture has to exist before the runner is destroyed, since the line is logged as it
    // goes.
    LogCapture log;
    scene->Destroy(runner->gameObject);  // the world goes (back to the garage) mid-run
    Frames(1);
    EXPECT_FALSE(TheManager::dontApplyDownforce);
    EXPECT_TRUE(log.Contains("ParkourLevel0 left with the world"));
    EXPECT_EQ(Prefs::GetString(ChallengeRunner::kRunInProgressKey), "");
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
    EXPECT_EQ(Prefs::GetInt("ParkourLevel0"), 0);
}

}  // namespace
}  // namespace nl::test
