// Time trial: through the course's checkpoints (and laps) against the clock; one diamond buys
// eventLevelNoZero x 5 seconds.
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/course_opening.h"

namespace nl {
namespace {

constexpr Color kNormal{0, 1, 1, 0.2f};

class TimeTrial : public ChallengeKind {
public:
    using ChallengeKind::ChallengeKind;

    Sequence Start() override {
        ChallengeHost& h = r.h();
        const ChallengeRecord& rec = r.record();
        co_await WaitUnscaled(1);
        h.ReleaseUnusedResources();
        ClearFreeRoamForCourse(h);
        h.ShowText("extraTimeTimeLabel", TextId("challenge.extraTimeButton"),
                   ExtraTimeValues(r.eventLevelNoZero));
        // A lap count of 0 means a single pass from first to last checkpoint, and picks the
        // dashboard without a lap counter.
        const bool laps = rec.lap != 0;
        h.SetShown("timeTrialLapParent", laps);
        h.SetShown("timeTrialNoLapParent", !laps);
        if (laps) {
            h.SetText("totalLapLabel", std::to_string(rec.lap));
            r.currentLap = 0;
            h.SetText("currentLapLabel", "0");
        }
        r.currentTimerLabel = "timeTrialTimerLabel";
        h.SetStartersShown(false);
        ShowDashboard("timeTrialDashboardParent");
        ShowChallengePause();

        // Always starts from a new course: Finish deactivates the old one, so reusing it would
        // leave it hidden.
        r.DestroyCourse(course_);
        course_ = r.SpawnCourse("TimeTrials");
        r.ShowMarker("Events/CheckpointCollider", kNormal);
        h.PlaceCar(rec.startPosition, rec.startRotation);
        // Must succeed before the marker is moved or the checkpoints are counted; otherwise the
        // event is cancelled and no countdown starts.
        if (!r.TakeCheckpoints(course_)) {
            r.CancelEvent();
            co_return;
        }
        r.MoveMarkerTo(0);
        h.SetText("totalCheckpointLabel", std::to_string(r.checkpoints.size()));
        h.SetText("completedCheckpointLabel", "0");
        r.SetMarkerColour(r.checkpoints.size() == 1 ? Color{1, 0, 0, 0.1f} : kNormal);
        HoldCarAtStart(h, rec.startRotation);
        // Shows the full time during the countdown, before the clock runs.
        h.SetText(r.currentTimerLabel, ChallengeRunner::ClockText(rec.time));
        co_await CountDownAndGo("extraTimeTrialButton", "extraTimeTrialDiamondLabel", true);
    }

    // Decides between the next checkpoint, a new lap and the win. With 4 checkpoints and 2 laps,
    // the first c = 3 makes currentLap 1 and sends the marker back to 0; the second makes it 2 and
    // wins. With no laps, c = 3 wins at once.
    void CheckpointReached(int c) override {
        const int n = static_cast<int>(r.checkpoints.size());
        const int lap = r.record().lap;
        int next = c + 1;
        if (c + 1 == n) {
            // The clock is tested only at the last checkpoint, where a lap or the whole trial
            // would be completed. Earlier checkpoints move the marker on regardless.
            if (!(r.ClockTime() > 0)) return;  // the loss stands
            if (lap == 0) {
                Win();
                return;
            }
            r.SetMarkerColour(kNormal);
            // Counted before the comparison, so currentLap and its label hold completed laps,
            // starting from 0.
            ++r.currentLap;
            r.h().SetText("currentLapLabel", std::to_string(r.currentLap));
            if (r.currentLap == lap) {
                Win();
                return;
            }
            // Both the marker and the completed count start over for the new lap.
            next = 0;
        }
        r.MoveMarkerTo(next);
        r.h().SetText("completedCheckpointLabel", std::to_string(next));
    }

    // The course is only hidden and the clock only stopped; Continue or Cancel destroys them.
    void Finish() override {
        r.HideMarker();
        r.StopClock();
        if (course_) course_->SetActive(false);
        r.h().SetShown("timeTrialDashboardParent", false);
        r.h().SetShown("extraTimeTrialButton", false);
    }
    // Can follow a start that failed halfway, so it clears the clock, course and widgets without
    // asking how far Start got.
    void Cancel() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        r.h().SetShown("timeTrialDashboardParent", false);
        r.h().SetShown("extraTimeTrialButton", false);
    }
    void Continue() override {
        r.DestroyClock();
        r.DestroyCourse(course_);
        r.h().SetShown("timeTrialDashboardParent", false);
    }

private:
    // Shared by the win without laps and the win on the last lap. The marker is hidden before the
    // runner is told.
    void Win() {
        r.HideMarker();
        r.FinishedEvent();
    }
    SceneObject* course_ = nullptr;
};

}  // namespace

std::unique_ptr<ChallengeKind> MakeTimeTrial(ChallengeRunner& runner) {
    return std::make_unique<TimeTrial>(runner);
}

}  // namespace nl
