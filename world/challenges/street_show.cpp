// Street show: smash point boxes (+300) and avoid anti boxes (-300) until the points reach the
// requirement, against the clock; one diamond buys eventLevelNoZero x 5 seconds.
#include <algorithm>

#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/course_opening.h"

namespace nl {
namespace {

constexpr Color kGain{0, 1, 0, 1}, kLoss{1, 0, 0, 1};

// Only sets up and tears down the show. The score and the win test live in the runner, in
// StreetShowPoints and SetStreetShowSliderValue, where the hits arrive.
class StreetShow : public ChallengeKind {
public:
    using ChallengeKind::ChallengeKind;

    Sequence Start() override {
        ChallengeHost& h = r.h();
        const ChallengeRecord& rec = r.record();
        co_await WaitUnscaled(1);
        ClearFreeRoamForCourse(h);
        h.SetDetailAreasShown(false);
        h.ShowText("extraTimeSmashLabel", TextId("challenge.extraTimeButton"),
                   ExtraTimeValues(r.eventLevelNoZero));
        h.SetShown("streetShowFinishParent", false);
        // smashPoints is the score that wins the show; tempSmashPoints is the current streak,
        // shown in the popup and cleared after a pause in hits.
        r.smashPoints = r.tempSmashPoints = 0;
        r.currentTimerLabel = "streetShowTimerLabel";
        h.SetText("streetShowCurrentPointsLabel", "0");
        h.SetText("streetShowRequiredPointsLabel", ChallengeRunner::N0(rec.requiredPointsToComplete));
        r.requiredPointsToComplete = rec.requiredPointsToComplete;
        h.SetShown("smashPointParent", false);
        h.SetStartersShown(false);
        ShowDashboard("streetShowDashboardParent");
        ShowChallengePause();
        h.SetValue("streetShowSlider", 0);
        // Each start gets a new course, so boxes smashed in the last run are back. The old one
        // goes before the release call, which could not free assets still in use.
        r.DestroyCourse(course_);
        h.ReleaseUnusedResources();
        course_ = r.SpawnCourse("StreetShows");
        // Everything after this may rely on the list of checkpoints; the car's placement reads its
        // first entry.
        if (!r.TakeCheckpoints(course_)) {
            r.CancelEvent();
            co_return;
        }
        // Checkpoint 0 is the start grid; the camera looks the starter's way.
        h.PlaceCar(r.checkpoints[0]->transform.position(), r.checkpoints[0]->transform.rotation());
        // Must follow the placement above, which still needs entry 0.
        r.checkpoints.clear();  // no marker runs in a street show
        HoldCarAtStart(h, rec.startRotation);
        h.SetText(r.currentTimerLabel, ChallengeRunner::ClockText(rec.time));
        co_await CountDownAndGo("extraTimeSmashButton", "extraTimeSmashDiamondLabel", true);
    }

    // The course and dashboard stay until Continue or Cancel, and the clock is only stopped here,
    // not destroyed.
    void Finish() override {
        r.h().SetShown("extraTimeSmashButton", false);
        r.StopClock();  // a won show cannot be lost later
    }
    void Cancel() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        for (const char* w : {"streetShowFinishParent", "streetShowDashboardParent", "extraTimeSmashButton"})
            r.h().SetShown(w, false);
    }
    void Continue() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        r.h().SetShown("streetShowFinishParent", false);
        r.h().SetShown("streetShowDashboardParent", false);
    }

private:
    SceneObject* course_ = nullptr;
};

}  // namespace

std::unique_ptr<ChallengeKind> MakeStreetShow(ChallengeRunner& runner) {
    return std::make_unique<StreetShow>(runner);
}

void ChallengeRunner::StreetShowPointUp(int point) { StreetShowPoints(point); }
// Takes a positive amount and negates it, so 300 lowers the score by 300.
void ChallengeRunner::StreetShowPointDown(int point) { StreetShowPoints(-point); }

// Hits outside free roam count towards the score, even when the show is not in the Running state;
// only the win needs that state. The popup shows the streak, not the total: +300, +300 and -300 in
// quick succession read +300, +600, +300.
void ChallengeRunner::StreetShowPoints(int delta) {
    if (!host || record_.eventType != "StreetShow" || state_ == State::FreeRoam) return;
    h().SetShown("smashPointParent", true);
    smashPoints += delta;
    tempSmashPoints += delta;
    // A streak of exactly 0, such as +300 then -300, falls to the other branch and shows "0" in
    // the loss colour.
    if (tempSmashPoints >= 1) {
        h().ShowText("smashPointLabel", TextId("challenge.streetShow.smash"),
                     {{"points", "+" + std::to_string(tempSmashPoints)}});
        h().SetTextColor("smashPointLabel", kGain);
    } else {
        h().ShowText("smashPointLabel", TextId("challenge.streetShow.smash"),
                     {{"points", std::to_string(tempSmashPoints)}});
        h().SetTextColor("smashPointLabel", kLoss);
    }
    SetStreetShowSliderValue();
    // Restarts the wait on each hit, so the streak ends 2 seconds after the last hit rather than
    // the first.
    if (smashCo) StopSequence(smashCo);
    smashCo = StartSequence(SmashStreakReset());
}

Sequence ChallengeRunner::SmashStreakReset() {
    co_await WaitSeconds(2);
    h().SetShown("smashPointParent", false);
    tempSmashPoints = 0;
    // Clears its own handle at the end, so the next hit does not try to stop a sequence that has
    // finished.
    smashCo = 0;
}

void ChallengeRunner::SetStreetShowSliderValue() {
    // At least 1, so a requirement of 0 cannot divide by zero.
    const float required = static_cast<float>(std::max(requiredPointsToComplete, 1));
    // 600 points of 1500 fill 0.4 of the bar. A score of -300 would give -0.2 and is held at 0,
    // while the label still shows the negative number.
    h().SetValue("streetShowSlider", std::clamp(static_cast<float>(smashPoints) / required, 0.0f, 1.0f));
    h().SetText("streetShowCurrentPointsLabel", N0(smashPoints));
    h().SetTextColor("streetShowCurrentPointsLabel", smashPoints < 0 ? kLoss : kGain);
    // The win needs time left on the clock and the Running state. eventFinished keeps further
    // boxes from winning the same show again.
    if (!eventFinished && ClockTime() > 0 && state_ == State::Running &&
        smashPoints >= requiredPointsToComplete) {
        FinishedEvent();
        eventFinished = true;
    }
}

}  // namespace nl
