// Drift contest: drift mode locked on, every banked drift adds its points. Timed: the points must
// reach the requirement before the clock ends. Along checkpoints: the points decide at the last one,
// and getting more than 12 m farther from the marker stops scoring (the wrong way). One diamond
// doubles drift points for 10 seconds.
#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "profile/prefs.h"
#include "hub/the_manager.h"
#include "world/challenges/challenge_runner.h"

namespace nl {
namespace {

constexpr Color kDriftMarker{0, 1, 0.1f, 0.2f};
constexpr float kWrongWayMetres = 12;

class DriftExtreme : public ChallengeKind {
public:
    using ChallengeKind::ChallengeKind;

    Sequence Start() override {
        ChallengeHost& h = r.h();
        const ChallengeRecord& rec = r.record();
        const bool along = rec.driftCheckpointMode;
        // Unscaled, because the game may not be running at normal speed yet: the time scale is set
        // to 1 only further down.
        co_await WaitUnscaled(1);
        r.driftEventMode = true;
        h.KeepCarSamePlace();
        if (TheManager::trafficMode) h.SetTrafficShown(false);
        h.SetBlur(false);
        h.SetShown("topBarParent", false);
        h.SetTimeScale(1);
        h.EnableCarSounds(true);
        h.SetDetailAreasShown(false);
        r.currentDriftPoints = 0;
        r.currentTimerLabel = "driftExtremeTimerLabel";
        h.SetText("driftExtremeCurrentPointsLabel", "0");
        h.SetText("driftExtremeRequiredPointsLabel", ChallengeRunner::N0(rec.requiredPointsToComplete));
        r.requiredPointsToComplete = rec.requiredPointsToComplete;
        h.SetStartersShown(false);
        // Larger than a real distance to a marker, so the first Update of the run counts as
        // progress and stores the true distance.
        r.closestDistance = 1000000;
        ShowDashboard("driftExtremeDashboardParent");
        ShowChallengePause();
        h.SetValue("driftExtremeSlider", 0);
        r.wrongWay = false;
        // Removes the course of an earlier run before a new one is spawned; on a first run course_
        // is still null. The unused resources are released in between, once nothing of the old
        // course should hold them.
        r.DestroyCourse(course_);
        h.ReleaseUnusedResources();
        course_ = r.SpawnCourse("DriftExtremes");
        // Without checkpoints the start ends here, since the lines below read checkpoints[0]
        // without a further test.
        if (!r.TakeCheckpoints(course_)) {
            r.CancelEvent();
            co_return;
        }
        if (!along) {
            // The pose has to be read before the list is cleared on the next line. With the list
            // empty, a timed run is decided by points and clock alone.
            h.PlaceCar(r.checkpoints[0]->transform.position(), r.checkpoints[0]->transform.rotation());
            r.checkpoints.clear();  // timed: checkpoint 0 is only the start grid
            h.SetShown("driftExtremeTimeParent", true);
            h.SetShown("driftExtremeCheckpointParent", false);
            h.SetText(r.currentTimerLabel, ChallengeRunner::ClockText(rec.time));
        } else {
            h.PlaceCar(rec.startPosition, rec.startRotation);
            h.SetShown("driftExtremeTimeParent", false);
            h.SetShown("driftExtremeCheckpointParent", true);
            r.ShowMarker("Events/DriftCheckpoint", kDriftMarker);
            r.MoveMarkerTo(0);
            h.SetText("driftTotalCheckpointsLabel", std::to_string(r.checkpoints.size()));
            h.SetText("driftCurrentCheckpointLabel", "0");
            // With a single checkpoint the first marker is also the last, so it is red from the
            // start.
            r.SetMarkerColour(r.checkpoints.size() == 1 ? Color{1, 0, 0, 0.1f} : kDriftMarker);
        }
        h.SetShown("gamePlayParent", true);
        h.TurnCameraTo(rec.startRotation);
        h.SetShown("starterWaitParent", true);
        h.ResetCarInputs();
        h.SetCarControl(false);
        // The countdown runs as a sequence of its own, next to this one. The wait below is a fixed
        // 3.5 seconds and not a wait for the countdown's end, so the two lengths have to be
        // changed together.
        r.countdownCo = r.StartSequence(r.CountDownChallenge());
        co_await WaitSeconds(3.5f);

        if (!along) {
            // Started only after the wait, so the countdown takes nothing from the time limit.
            r.StartClock(rec.time);
            r.activateWrongWay = false;
        } else {
            r.activateWrongWay = true;
        }
        h.SetHandbrakeInput(0);
        h.SetCarControl(true);
        TheManager::driftExtremeMode = true;
        r.driftMultiplier = 1;
        h.SetShown("doubleDriftButton", true);
        h.SetText("doubleDriftDiamondLabel", std::to_string(ChallengeRunner::eventBoostDiamond()));
        // The mode is set before ApplyDriftGrip, which takes no argument to tell it which grip is
        // wanted. LeaveDriftMode keeps the same order when it switches back.
        TheManager::driftMode = true;
        h.ApplyDriftGrip();
        h.ReapplyGasInput();
    }

    // Wrong-way check, run each frame along checkpoints. It keeps the smallest distance to the
    // marker so far; once the car is farther away than that, the spot is stored and the straight
    // line from it is measured. Example: the closest distance is 40 m and the car is then at 41 m,
    // so its position is stored; when it is over 12 m from that position, the warning shows.
    void Update() override {
        if (!r.activateWrongWay || !r.checkpointCollider) return;
        SceneObject* car = r.h().Car();
        if (!car) return;
        const Vec3 p = car->transform.position();
        const float d = Vec3::Distance(r.checkpointCollider->transform.position(), p);
        r.distanceFromCheckpoint = d;
        // Only a new smallest distance clears the warning here. Turning round is not enough: after
        // a closest 40 m the car has to come under 40 m again.
        if (d < r.closestDistance) {
            r.closestDistance = d;
            r.wrongWay = false;
            r.h().SetShown("wrongWayParent", false);
            r.wrongWayStarted = false;
        }
        // Stored once per episode; without the flag the position would follow the car and the 12 m
        // would not build up.
        if (d > r.closestDistance && !r.wrongWayStarted) {
            r.wrongWayStarted = true;
            r.wrongWayStartedPosition = p;
        }
        if (r.wrongWayStarted) {
            r.wrongWayDistance = Vec3::Distance(r.wrongWayStartedPosition, p);
            if (r.wrongWayDistance > kWrongWayMetres) {
                // Repeated each frame while the car stays beyond the limit, so a drift begun out
                // there is ended as well.
                r.h().FinishedScore();
                r.wrongWay = true;
                r.h().SetShown("wrongWayParent", true);
                r.h().HideScorePopup();
            }
        }
    }

    void CheckpointReached(int c) override {
        // The next marker may be much farther away than the one just reached. Resetting the
        // distance makes the next Update treat the new one as progress, which also clears
        // wrongWayStarted.
        r.closestDistance = 1000000;
        r.wrongWay = false;
        r.h().SetShown("wrongWayParent", false);
        // c counts from 0: of 5 checkpoints the last is c = 4. For the others c + 1 is both the
        // index of the next marker and the number already passed, as the label shows it.
        if (c + 1 == static_cast<int>(r.checkpoints.size())) {
            r.h().FinishedScore();  // the drift in progress counts
            if (r.currentDriftPoints >= r.requiredPointsToComplete) {
                r.FinishedEvent();
                r.HideMarker();
            } else {
                Log("Drift contest " + r.record().LevelKey() + " lost at its last checkpoint: " +
                    ChallengeRunner::N0(r.currentDriftPoints) + " of " + std::to_string(r.requiredPointsToComplete) +
                    " points");
                r.FailedEvent();
            }
            return;
        }
        r.MoveMarkerTo(c + 1);
        r.h().SetText("driftCurrentCheckpointLabel", std::to_string(c + 1));
    }

    // Leaves the course and the dashboard standing; Continue removes them. Along checkpoints Start
    // never started a clock, so there is none to stop.
    void Finish() override {
        LeaveDriftMode();
        r.driftEventMode = false;
        if (!r.record().driftCheckpointMode) r.StopClock();
    }
    // Does in one go the clean-up that Finish and Continue share out between them, and switches
    // the wrong-way check off too.
    void Cancel() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        r.h().SetShown("driftExtremeDashboardParent", false);
        LeaveDriftMode();
        r.driftEventMode = false;
        r.activateWrongWay = false;
    }
    void Continue() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        r.h().SetShown("driftExtremeDashboardParent", false);
    }

private:
    void LeaveDriftMode() {
        TheManager::driftExtremeMode = false;
        TheManager::driftMode = false;
        r.h().ApplyDriftGrip();
        r.h().SetShown("wrongWayParent", false);
        r.h().SetShown("doubleDriftButton", false);
    }
    SceneObject* course_ = nullptr;
};

}  // namespace

std::unique_ptr<ChallengeKind> MakeDriftExtreme(ChallengeRunner& runner) {
    return std::make_unique<DriftExtreme>(runner);
}

// Adds the points as given, without applying driftMultiplier. Finish and Cancel clear
// driftEventMode, and points arriving after that are ignored.
void ChallengeRunner::AddDriftPoints(float points) {
    if (!host || !driftEventMode) return;
    currentDriftPoints += points;
    // At least 1, so a requirement of 0 does not divide by zero. With 3000 required, 750 points
    // fill the bar to 0.25, and 4500 are clamped to 1.
    const float required = static_cast<float>(std::max(requiredPointsToComplete, 1));
    h().SetValue("driftExtremeSlider", std::clamp(currentDriftPoints / required, 0.0f, 1.0f));
    h().SetText("driftExtremeCurrentPointsLabel", N0(currentDriftPoints));
    h().SetTextColor("driftExtremeCurrentPointsLabel",
                     currentDriftPoints >= 0 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
    // A timed contest is won the moment the points suffice, provided the clock still has time and
    // the run is going on. Along checkpoints the total is judged in CheckpointReached instead.
    // eventFinished keeps later points from finishing the run a second time.
    if (!record_.driftCheckpointMode && !eventFinished && ClockTime() > 0 && state_ == State::Running &&
        currentDriftPoints >= requiredPointsToComplete) {
        FinishedEvent();
        eventFinished = true;
    }
}

void ChallengeRunner::DoubleDrift() {
    // boostCo_ is non-zero while a boost runs, so a second press returns before BuyBoost and
    // starts no second purchase.
    if (!host || !driftEventMode || boostCo_) return;
    if (!BuyBoost()) return;
    boostCo_ = StartSequence(DoubleDriftPoints());
}

Sequence ChallengeRunner::DoubleDriftPoints() {
    h().SetValue("doubleDriftSlider", 1);
    driftMultiplier = 2;
    h().SetShown("doubleDriftButton", false);
    h().SetShown("doubleDriftParent", true);
    // Ten seconds per diamond of the price: 1 gives 10 seconds, 3 would give 30.
    const float seconds = static_cast<float>(eventBoostDiamond() * 10);
    h().DrainValue("doubleDriftSlider", seconds);  // the bar runs out with the boost
    co_await WaitSeconds(seconds);
    h().SetShown("doubleDriftButton", true);
    h().SetShown("doubleDriftParent", false);
    driftMultiplier = 1;
    // Zero means no boost is running, which lets DoubleDrift accept a press again.
    boostCo_ = 0;
}

}  // namespace nl
