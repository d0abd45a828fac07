// The challenge framework: stake, countdown, win and loss, prize, level up, results, retry and leave,
// and what happens with incomplete content or a profile beyond the prepared levels.
#include "challenge_fixture.h"
#include "engine/strings.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

class TimeTrialWorld : public ChallengeWorld {
protected:
    // Time trial 0 at the origin, two checkpoints ahead; its level-1 starter a little way off.
    void SetUpCourse(int cash, float time = 60, int winDiamond = 0) {
        Prefs::SetInt("Cash", cash);
        StarterFields s;
        s.time = time;
        s.winDiamond = winDiamond;
        Starter(s, {{0, 1, 40}, {0, 1, 80}});
        StarterFields next = s;
        next.level = 1;
        next.winDiamond = 0;
        next.at = {50, 1, 0};
        next.winCash = 900;
        Starter(next, {{50, 1, 40}, {50, 1, 80}});
        Build();
    }
    void WinRun() {
        DriveTo({0, 1, 40});
        // On through the finish until the results take the car out of the driver's hands.
        driver->steering = true;
        driver->velocity = {0, 0, 15};
        FramesUntil([&] { return runner->state() != State::Running; }, 20);
        driver->velocity = {};
        driver->steering = false;
    }
};

TEST_F(TimeTrialWorld, EnteringAndLeavingTheStarterCostsNothing) {
    SetUpCourse(1000);
    DriveTo({0, 1, 0});
    EXPECT_EQ(runner->state(), State::Offered);
    EXPECT_EQ(host.text["eventTitleLabel"], "TIME TRIAL");  // the offer in the language shown
    EXPECT_EQ(host.text["acceptWinCashLabel"], "500");
    DriveTo({0, 1, -30});
    EXPECT_EQ(runner->state(), State::FreeRoam);
    EXPECT_FALSE(host.shown["eventTriggerParent"]);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1000);
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 0);
}

TEST_F(TimeTrialWorld, TooLittleCashDisablesAcceptAndTheVideoMakesItAffordable) {
    SetUpCourse(150);
    DriveTo({0, 1, 0});
    runner->ActivateAcceptBetParent();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(host.enabled["acceptButton"]);
    EXPECT_TRUE(host.shown["rewardedVideoButtonBet"]);
    EXPECT_EQ(host.text["rewardedVideoBetLabel"], "SPECIAL OFFER");
    EXPECT_EQ(host.text["acceptBetTipLabel"], "WATCH A VIDEO TO JOIN THE CHALLENGE!");
    runner->StartEvent();  // a scripted press of the disabled button
    EXPECT_EQ(runner->state(), State::Staking);
    EXPECT_EQ(Prefs::GetInt("Cash"), 150);
    runner->ShowWorldRewardedVideo();
    Frames(1810);  // the 30 s video plays in unscaled time while the game is paused
    EXPECT_EQ(Prefs::GetInt("Cash"), 1150);
    EXPECT_TRUE(host.enabled["acceptButton"]);
    EXPECT_EQ(host.text["rewardedVideoBetLabel"], "ONCE PER GAME DAY OFFER");
    runner->DisableAcceptBetParent();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(runner->state(), State::FreeRoam);
}

TEST_F(TimeTrialWorld, CountdownShowsThreeTwoOneGoAndHoldsTheCarUntilGo) {
    SetUpCourse(1000);
    DriveTo({0, 1, 0});
    runner->ActivateAcceptBetParent();
    runner->StartEvent();
    runner->StartEvent();  // a double press takes the stake once
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
    // The loss is booked together with the stake, so a run that is abandoned already counts as
    // lost; a win takes it back.
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 1);
    EXPECT_EQ(Adverts::requestCount("interstitial ChallengeStart"), 1);
    // Waits on the number of texts given, not on the current text, so the clock reading below is
    // taken on the frame "3" appears.
    ASSERT_TRUE(FramesUntil([&] { return host.history["starterWaitLabel"].size() == 1; }, 5));
    const float first = Time::time;
    EXPECT_FALSE(host.control);
    // Minutes, seconds and hundredths: 60 s reads as one minute.
    EXPECT_EQ(host.text["timeTrialTimerLabel"], "01:00:00");  // the full time while counting down
    ASSERT_TRUE(FramesUntil([&] { return host.history["starterWaitLabel"].size() == 4; }, 5));
    // Four texts one second apart span three gaps, hence 3 s; the tolerance of 0.1 s is five
    // frames.
    EXPECT_NEAR(Time::time - first, 3, 0.1);
    EXPECT_EQ(host.history["starterWaitLabel"], (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(host.control);
    EXPECT_EQ(runner->state(), State::Running);
    // 1.2 s after "GO!" the label must be gone and the clock, which starts with a delay, must have
    // begun to fall.
    Frames(60);
    EXPECT_FALSE(host.shown["starterWaitParent"]);
    EXPECT_LT(runner->ClockTime(), 60);
}

TEST_F(TimeTrialWorld, AWinPaysOnceRaisesTheLevelAndPutsTheNextStarterInItsPlace) {
    SetUpCourse(1000);
    Prefs::SetInt("CurrentEventLevel", 3);  // the league check finds no promotion: the league stays
    EnterAndAccept({0, 1, 0});
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
    WinRun();
    ASSERT_EQ(runner->state(), State::Results);
    // The run is already in Results, so this call must not pay again: 800 + 500 is 1300, where a
    // second prize would make 1800.
    runner->FinishedEvent();  // a late second report
    EXPECT_EQ(Prefs::GetInt("Cash"), 1300);
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 1);
    EXPECT_EQ(Prefs::GetInt("TotalWin"), 1);
    // The win removes the loss that was booked with the stake, so one run never counts as both.
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 0);
    EXPECT_EQ(Adverts::requestCount("interstitial ChallengeEnd"), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentEventLevel"), 3);
    EXPECT_FALSE(runner->nextLeague);
    Frames(1);
    // Starter names are the kind, number, "L" and level. The search includes inactive objects
    // because the starters' parent is hidden during a run.
    EXPECT_EQ(scene->FindIncludingInactive("TimeTrial0L0"), nullptr);
    SceneObject* next = scene->FindIncludingInactive("TimeTrial0L1");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parent(), host.events);

    // The results count the prize up over 2 s of unscaled time, the wallet from 800 to 1,300.
    Time::timeScale = 0;
    ASSERT_TRUE(FramesUntil([&] { return host.history["cashLabel"].size() > 1; }, 10));
    EXPECT_EQ(host.history["cashLabel"].front(), "800");
    const float from = Time::unscaledTime;
    // The time scale is 0 here, so a count-up driven by game time would never reach 500 and this
    // wait would run out.
    ASSERT_TRUE(FramesUntil([&] { return host.text["finishedCashLabel"] == "500"; }, 5));
    EXPECT_NEAR(Time::unscaledTime - from, 2, 0.1);
    EXPECT_EQ(host.text["cashLabel"], "1,300");
    runner->FinishedContinue();
    Frames(20);
    EXPECT_EQ(runner->state(), State::FreeRoam);
    // The test itself set the scale to 0 above; continuing has to bring it back to 1 whatever it
    // was.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(host.events->activeSelf());
    // With the mark cleared, the next visit has no unfinished run to report.
    EXPECT_EQ(Prefs::GetString(ChallengeRunner::kRunInProgressKey), "");
    // The new level offers its own prize.
    DriveTo({50, 1, 0});
    EXPECT_EQ(runner->state(), State::Offered);
    EXPECT_EQ(host.text["acceptWinCashLabel"], "900");
}

TEST_F(TimeTrialWorld, ALevelThatPaysADiamondPaysItOnceWithThePrizeAndTheCardShowsIt) {
    SetUpCourse(1000, 60, 1);
    Write("strings/en", R"({"strings": {"challenge.results.diamond": "+{count} DIAMOND"}})");
    Strings::Reset();
    Prefs::SetInt("Diamond", 2);
    EnterAndAccept({0, 1, 0});
    WinRun();
    ASSERT_EQ(runner->state(), State::Results);
    runner->FinishedEvent();  // a late second report pays nothing more
    EXPECT_EQ(Prefs::GetInt("Diamond"), 3);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1300);
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 1);

    // The top bar shows the diamonds from before the win until the prize is counted, then the new
    // count with the diamond's line under the prize.
    Time::timeScale = 0;
    ASSERT_TRUE(FramesUntil([&] { return host.shown["continueButtonWidgetObject"]; }, 10));
    EXPECT_EQ(host.history["diamondLabel"].front(), "2");
    EXPECT_EQ(host.text["diamondLabel"], "3");
    EXPECT_TRUE(host.shown["finishedDiamondLabel"]);
    EXPECT_EQ(host.text["finishedDiamondLabel"], "+1 DIAMOND");
    runner->FinishedContinue();
    Frames(20);

    // The next level pays cash only, and its card has no diamond line.
    EnterAndAccept({50, 1, 0});
    DriveTo({50, 1, 40});
    driver->steering = true;
    driver->velocity = {0, 0, 15};
    ASSERT_TRUE(FramesUntil([&] { return runner->state() == State::Results; }, 20));
    EXPECT_EQ(Prefs::GetInt("Diamond"), 3);
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 2);
    EXPECT_FALSE(host.shown["finishedDiamondLabel"]);
    Strings::Reset();  // the game's own tables for the tests after this one
}

TEST_F(TimeTrialWorld, ALossKeepsTheLevelAndRetryTakesTheStakeAgainButNeverOverdraws) {
    // 500 pays for exactly two stakes of 200: 500, 300, 100, and then the third is refused. The
    // limit of 3 s lets each run be lost by simply standing still.
    SetUpCourse(500, 3);
    EnterAndAccept({0, 1, 0});
    ASSERT_TRUE(FramesUntil([&] { return runner->state() == State::Results; }, 5));
    // The last frame can carry the clock past zero; the label must still not show a negative time.
    EXPECT_EQ(host.text["timeTrialTimerLabel"], "00:00:00");
    EXPECT_EQ(Prefs::GetInt("Cash"), 300);
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 1);
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 0);
    Frames(200);
    EXPECT_TRUE(host.shown["finalButtonsParent"]);
    // Reaching the last checkpoint after the clock ran out changes nothing.
    WinRun();
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 0);

    // Retry goes straight into a new run without the offer or the dialog, and takes the stake and
    // books the loss as a first start does.
    runner->RetryButton();
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 2);
    ASSERT_TRUE(FramesUntil([&] { return runner->state() == State::Results; }, 15));
    // 100 cannot pay 200: the stake dialog opens instead of the run, and cancelling it leaves.
    runner->RetryButton();
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);
    EXPECT_EQ(runner->state(), State::Staking);
    EXPECT_FALSE(host.enabled["acceptButton"]);
    runner->DisableAcceptBetParent();
    EXPECT_EQ(runner->state(), State::FreeRoam);
    // The refused retry adds no third loss, since no stake was taken.
    EXPECT_EQ(Prefs::GetInt("TotalLose"), 2);
    EXPECT_EQ(Prefs::GetInt("TotalWin"), 0);
}

TEST_F(TimeTrialWorld, LeavingMidRunKeepsTheStakeAndTheLevelAndRestoresFreeRoam) {
    SetUpCourse(1000);
    EnterAndAccept({0, 1, 0});
    DriveTo({0, 1, 40});
    EXPECT_EQ(runner->currentCheckpointNumber, 1);
    EXPECT_FALSE(host.events->activeSelf());
    runner->LeaveButton();
    // The second press comes when the run is already being left, and must neither charge nor
    // disturb anything.
    runner->LeaveButton();
    Frames(20);
    EXPECT_EQ(runner->state(), State::FreeRoam);
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
    EXPECT_EQ(Prefs::GetInt("TimeTrialLevel0"), 0);
    EXPECT_TRUE(host.events->activeSelf());
    // The runner's pointers into the course must be cleared along with it, or a later frame could
    // touch destroyed objects.
    EXPECT_EQ(runner->checkpointCollider, nullptr);
    EXPECT_EQ(runner->timerObject, nullptr);
    EXPECT_EQ(scene->FindIncludingInactive("Course"), nullptr);
    EXPECT_FALSE(host.shown["timeTrialDashboardParent"]);
    // 4200 frames of 0.02 s are 84 s, longer than the 60 s limit, so a clock that survived the
    // leaving would have run out by now.
    Frames(60 * 70);  // no clock is left to report a loss
    EXPECT_EQ(runner->state(), State::FreeRoam);
}

TEST_F(TimeTrialWorld, ARunLeftByClosingTheGameIsReportedOnceAndNotChargedAgain) {
    SetUpCourse(1000);
    EnterAndAccept({0, 1, 0});
    EXPECT_NE(Prefs::GetString(ChallengeRunner::kRunInProgressKey), "");
    // The game closes mid-run; the next visit finds the mark.
    LogCapture log;
    profile->Reopen();
    // A second runner on the same profile stands for the next visit. It gets one frame to find the
    // mark, log the key and stake, and clear it without touching the 800 in the wallet.
    scene->CreateObject("NextVisit")->AddComponent<ChallengeRunner>();
    Frames(1);
    EXPECT_TRUE(log.Contains("ChallengeInProgress"));
    EXPECT_TRUE(log.Contains("TimeTrialLevel0 stake 200"));
    EXPECT_EQ(Prefs::GetString(ChallengeRunner::kRunInProgressKey), "");
    EXPECT_EQ(Prefs::GetInt("Cash"), 800);
}

// A course whose JSON reads but whose objects do not build: the start logs it naming the course and
// the field, cancels the challenge, and free roam goes on.
TEST_F(ChallengeWorld, ACourseThatFailsToBuildCancelsItsChallengeWithALine) {
    Prefs::SetInt("Cash", 1000);
    StarterFields s;
    Starter(s, {{0, 1, 40}});
    // Replaces the sound course just written at the same path. The checkpoint list is intact, so
    // the starter is still placed and offered; the text where the size should be numbers only
    // fails once the course is built.
    Write(challenge_content::CoursePath(0, "TimeTrials", "TimeTrial", "0"),
          R"({"name": "Course", "components": [{"type": "CheckPointKeeper", "checkpoints": ["0"]}],
              "children": [{"name": "0", "components": [{"type": "BoxCollider", "size": "big"}]}]})");
    Build();
    DriveTo({0, 1, 0});
    ASSERT_EQ(runner->state(), State::Offered);
    runner->ActivateAcceptBetParent();
    LogCapture log;
    // The runner has to deal with the failure itself; an exception escaping into the frame loop
    // would end the game instead of one challenge.
    EXPECT_NO_THROW({
        runner->StartEvent();
        FramesUntil([&] { return runner->state() != State::Starting; }, 5);
    });
    EXPECT_TRUE(log.Contains("Events/0/TimeTrials/0_TimeTrial")) << "the course is named";
    EXPECT_TRUE(log.Contains("\"size\"")) << "and the field";
    EXPECT_EQ(runner->state(), State::FreeRoam);
    EXPECT_FALSE(scene->Find("Course")) << "nothing of the broken course is left";
    Frames(10);
}

TEST_F(ChallengeWorld, IncompleteStartersAndLevelsBeyondThePreparedOnesAreSkippedWithALine) {
    // The text names the log line expected for the case; an empty one marks the starter that must
    // be placed.
    struct Case {
        StarterFields fields;
        std::vector<Vec3> checkpoints;
        const char* says;
    };
    // The defaults form a complete time trial record, so each case below breaks one thing only.
    // The kind and number pairs all differ, so no case overwrites another's files.
    auto starter = [](const char* type, const char* no) {
        StarterFields s;
        s.type = type;
        s.no = no;
        return s;
    };
    std::vector<Case> cases;
    cases.push_back({starter("TimeTrial", "0"), {}, "has no checkpoints"});
    cases.push_back({starter("TimeTrial", "1"), {{0, 1, 10}}, "time limit"});
    cases.back().fields.time = 0;
    cases.push_back({starter("Parkour", "0"), {{0, 1, 10}}, "negative stake"});
    // Taking a stake of -50 would add 50 to the wallet.
    cases.back().fields.loseCash = -50;
    // Nothing is changed here: the default of 0 required points is itself the mistake for this
    // kind.
    cases.push_back({starter("StreetShow", "0"), {{0, 1, 10}}, "requires 0 points"});
    cases.push_back({starter("TimeTrial", "2"), {{0, 1, 10}}, ""});  // complete: placed
    for (const auto& c : cases) Starter(c.fields, c.checkpoints);
    // Level 12 has no starter to load, so the line names the path and the key with its value.
    // Level 10 on the next line is the regular end of a challenge and stays silent.
    Prefs::SetInt("DriftExtremeLevel3", 12);
    Prefs::SetInt("ParkourLevel4", 10);  // finished for good: no line
    LogCapture log;
    Build();
    for (const auto& c : cases)
        if (*c.says) {
            EXPECT_TRUE(log.Contains(c.says)) << c.says;
        }
    EXPECT_TRUE(log.Contains("\"Events/EventStarters/12/DriftExtreme/3\" is missing (DriftExtremeLevel3 = 12)"));
    EXPECT_FALSE(log.Contains("ParkourLevel4"));
    Frames(1);
    // Of the five starters written, only time trial 2 may remain under the parent.
    EXPECT_EQ(host.events->transform.children().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
}

TEST(ChallengeTexts, ClockAndMoney) {
    // 75.5 s is 1 minute, 15 seconds and 50 hundredths; the last pair is not a frame count or a
    // tenth.
    EXPECT_EQ(ChallengeRunner::ClockText(75.5f), "01:15:50");
    EXPECT_EQ(ChallengeRunner::ClockText(0), "00:00:00");
    EXPECT_EQ(ChallengeRunner::ClockText(-0.3f), "00:00:00");
    EXPECT_EQ(ChallengeRunner::ClockText(600), "10:00:00");
    EXPECT_EQ(ChallengeRunner::N0(1300), "1,300");
    EXPECT_EQ(ChallengeRunner::N0(-300), "-300");
    EXPECT_EQ(ChallengeRunner::N0(1234567), "1,234,567");
    // Converted speeds are rounded up: 80.5 x 0.621371 is about 50.02 and shows 51, and 100 gives
    // about 62.14 and shows 63. A driver who reaches the number shown has therefore met the
    // requirement, which rounding down would not ensure.
    EXPECT_EQ(EventIconKeeper::RequiredSpeedText(80.5f, 0.621371f, "MPH"), "51 MPH");
    EXPECT_EQ(EventIconKeeper::RequiredSpeedText(100, 0.621371f, "MPH"), "63 MPH");
}

}  // namespace
}  // namespace nl::test
