/*
 * Holds the steps that challenge kinds share: switching the HUD and pause menu to a challenge, and
 * the countdown that hands over the car.
 */
#include <string>

#include "engine/time.h"
#include "world/challenges/challenge_runner.h"

namespace nl {

void ChallengeKind::ShowDashboard(const char* dashboard) {
    ChallengeHost& h = r.h();
    h.SetShown(dashboard, true);
    h.SetShown("freeroamParent", false);
    h.RefillNOSTank();
}

void ChallengeKind::ShowChallengePause() {
    ChallengeHost& h = r.h();
    h.SetShown("pauseChallangeParent", true);
    h.SetShown("pauseFreeroamParent", false);
    h.SetShown("eventTriggerParent", false);
}

Sequence ChallengeKind::CountDownAndGo(const char* boostButton, const char* boostDiamondLabel,
                                       bool startClock) {
    ChallengeHost& h = r.h();
    r.countdownCo = r.StartSequence(r.CountDownChallenge());
    // Matches the countdown, which waits 0.5 s and then 1 s for each of three beats, so the clock
    // and boost button arrive with "GO!".
    co_await WaitSeconds(3.5f);

    h.SetShown(boostButton, true);
    h.SetText(boostDiamondLabel, std::to_string(ChallengeRunner::eventBoostDiamond()));
    if (startClock) r.StartClock(r.record().time);
    h.SetCarControl(true);
    h.SetHandbrakeInput(0);
    h.ReapplyGasInput();
    co_await WaitSeconds(1);
}

}  // namespace nl
