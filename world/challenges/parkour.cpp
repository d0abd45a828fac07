// Parkour: ramps and platforms at the world origin, checkpoints in order, no clock. A fallen car goes
// back to the last checkpoint for free; one diamond skips to the next. No airborne downforce meanwhile.
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/course_opening.h"

namespace nl {
namespace {

// The marker's colour unless the course has one checkpoint, when Start gives it the red tint
// instead.
constexpr Color kParkourMarker{0.3f, 0, 1, 0.2f};

class Parkour : public ChallengeKind {
public:
    using ChallengeKind::ChallengeKind;

    // A coroutine: the runner resumes it after the opening wait and through the countdown. The
    // pause, dashboard, course and marker are set up first, then the car is placed, and the
    // countdown comes last, so the player never gets control of a half-built course.
    Sequence Start() override {
        ChallengeHost& h = r.h();
        const ChallengeRecord& rec = r.record();
        co_await WaitUnscaled(1);
        h.ReleaseUnusedResources();
        ClearFreeRoamForCourse(h);
        h.SetDetailAreasShown(false);
        ShowDashboard("parkourDashboardParent");
        h.SetText("parkourCompleted", "0");
        h.SetStartersShown(false);
        // Seeds the return point with the start pose. ReturnParkour is accepted from the countdown
        // on, so a car that falls before its first checkpoint goes back to the start rather than
        // to a pose left by an earlier run.
        r.lastCheckpointPosition = rec.startPosition;
        r.lastCheckpointRotation = rec.startRotation;
        h.SetShown("restartCarButton", false);
        h.SetShown("returnParkourButton", true);
        ShowChallengePause();
        // The course is kept between a win and the results screen's end, so a retry reuses it.
        if (!course_ || course_->destroyed()) course_ = r.SpawnCourse("Parkours");
        r.ShowMarker("Events/CheckpointColliderParkour", kParkourMarker);
        if (course_) course_->transform.SetPosition({0, 0, 0});
        h.PlaceCar(rec.startPosition, rec.startRotation);
        // When no checkpoints can be taken, the event is cancelled and the coroutine ends here, so
        // the marker move, the total and the downforce switch below run only with a usable course.
        if (!r.TakeCheckpoints(course_)) {
            r.CancelEvent();
            co_return;
        }
        r.MoveMarkerTo(0);
        // With a single checkpoint the first marker is also the last, so it gets the red tint at
        // once.
        r.SetMarkerColour(r.checkpoints.size() == 1 ? Color{1, 0, 0, 0.1f} : kParkourMarker);
        h.SetText("parkourTotal", std::to_string(r.checkpoints.size()));
        HoldCarAtStart(h, rec.startRotation);
        TheManager::dontApplyDownforce = true;
        co_await CountDownAndGo("nextCheckpointParkourButton", "nextCheckpointDiamondLabel", false);
    }

    // c counts from 0. On a course of 5, c = 1 moves the marker to index 2 and shows "2"
    // completed; c = 4 is the last, so the marker is hidden and the event is won.
    void CheckpointReached(int c) override {
        if (c + 1 == static_cast<int>(r.checkpoints.size())) {
            r.HideMarker();
            r.FinishedEvent();
            return;
        }
        r.MoveMarkerTo(c + 1);
        r.h().SetText("parkourCompleted", std::to_string(c + 1));
    }

    // Swaps the return button back for the usual restart button. The course stays up here;
    // Continue or Cancel removes it.
    void Finish() override {
        r.HideMarker();
        for (const char* w : {"returnParkourButton", "parkourDashboardParent", "nextCheckpointParkourButton"})
            r.h().SetShown(w, false);
        r.h().SetShown("restartCarButton", true);
    }
    void Cancel() override {
        r.DestroyCourse(course_);
        for (const char* w : {"parkourDashboardParent", "returnParkourButton", "nextCheckpointParkourButton",
                              "returnParkourAdvisorParent"})
            r.h().SetShown(w, false);
        r.h().SetShown("restartCarButton", true);
        r.h().ExitNoGravityZone();
    }
    void Continue() override {
        r.DestroyCourse(course_);
        r.h().SetShown("returnParkourAdvisorParent", false);
    }

private:
    // Kept across starts. The object can be destroyed while this pointer still holds its address,
    // hence the destroyed() test before Start reuses it.
    SceneObject* course_ = nullptr;
};

}  // namespace

std::unique_ptr<ChallengeKind> MakeParkour(ChallengeRunner& runner) {
    return std::make_unique<Parkour>(runner);
}

// Works during the countdown as well as the run, and ignores calls made for other kinds of event.
void ChallengeRunner::ReturnParkour() {
    if (!host || record_.eventType != "Parkour" || (state_ != State::Running && state_ != State::Starting))
        return;
    if (replaying()) return;  // a replay puts the car where the run did
    PutCarOnLastCheckpoint();
}

// Shared by the free return and the paid skip. The car is set 3 units above the stored point, so a
// checkpoint at height 10 puts it at 13 and it drops onto the platform. The flag goes up before
// the car moves.
void ChallengeRunner::PutCarOnLastCheckpoint() {
    resetingCar = true;
    h().PlaceCar(lastCheckpointPosition + Vec3{0, 3, 0}, lastCheckpointRotation);
    h().TurnCameraTo(lastCheckpointRotation);
    h().SetShown("returnParkourAdvisorParent", false);
}

// Everything that can refuse the skip is tested before anything changes; a balance equal to the
// price is enough. The checkpoint has to advance before the car is placed, or the car would return
// to the one it already had.
void ChallengeRunner::NextParkourCheckpoint() {
    if (!host || record_.eventType != "Parkour" || state_ != State::Running || replaying()) return;
    if (Prefs::GetInt(TheManager::currentPlayerName + "Diamond") < eventBoostDiamond()) return;
    MoveCheckpointCollider();  // as if the car had reached the marker (at the last one: the win)
    PutCarOnLastCheckpoint();
    BuyBoost();
    ShowBoostPopup(TextId("challenge.boost.nextCheckpoint"));
}

void ChallengeRunner::FalledFromParkour() {
    if (host) h().Replay("returnParkourButton", "scale");
}
void ChallengeRunner::ActivateReturnParkourAdvisor() {
    if (host) h().SetShown("returnParkourAdvisorParent", true);
}
void ChallengeRunner::DisableReturnParkourAdvisor() {
    if (host) h().SetShown("returnParkourAdvisorParent", false);
}

}  // namespace nl
