#pragma once
// One runner for every challenge kind: the offer, the stake dialog, the stake, the countdown, the
// clock, the kind's run, win or loss, the prize, the level up and the next level's starter, the
// results screen with continue, retry and leave, the league check and the speed cameras' capture.
// Each kind (time_trial.cpp, parkour.cpp, street_show.cpp, drift_extreme.cpp, speed_camera.cpp) is
// a small ChallengeKind that scores and decides; the runner does the rest once.
//
// The world controller owns one runner (a component on its own object), gives it a ChallengeHost and
// forwards its operations of the same names to it; RegisterOperations adds them as named operations
// so buttons, interactive triggers and input scripts reach them.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "world/challenges/challenge_host.h"

namespace nl {

class EventProperties;
class TimerObject;
class ChallengeRunner;

// A copy of the offered challenge's record, so a run outlives its starter (a win replaces it).
struct ChallengeRecord {
    std::string eventType, eventNo, eventName;
    int cashReward = 0, cupReward = 0;
    float time = 0;
    int requiredPointsToComplete = 0;
    bool driftCheckpointMode = false;
    int lap = 0, winCash = 0, loseCash = 0, winDiamond = 0;
    Vec3 startPosition;  // the record's object: the start grid
    Quat startRotation = Quat::Identity();
    std::string LevelKey() const { return eventType + "Level" + eventNo; }
};
ChallengeRecord RecordOf(const EventProperties& e);

// What differs between kinds. Each runs with the runner's shared state (checkpoints, clock, marker).
class ChallengeKind {
public:
    explicit ChallengeKind(ChallengeRunner& runner) : r(runner) {}
    virtual ~ChallengeKind() = default;
    // The start sequence after the runner's start step (stake taken, dashboard title set).
    virtual Sequence Start() = 0;
    // The checkpoint at index c was reached (the kind's branch of MoveCheckpointCollider).
    virtual void CheckpointReached(int c) {}
    virtual void Update() {}    // every frame while the kind is current
    virtual void Finish() {}    // its own steps of a win
    virtual void Cancel() {}    // its own steps of leaving
    virtual void Continue() {}  // its own steps of continuing after a win

protected:
    // Steps the course kinds' starts share, each called where the kind's own order has it.
    // The kind's dashboard in place of free roam's, with the NOS tank full.
    void ShowDashboard(const char* dashboard);
    // The pause screen with the challenge's buttons; the starter's offer goes.
    void ShowChallengePause();
    // The shared countdown, then the go: the boost button offered at its diamond price, the clock
    // started for a kind that runs against one, control back, and a second for the car to get going.
    Sequence CountDownAndGo(const char* boostButton, const char* boostDiamondLabel, bool startClock);

    ChallengeRunner& r;
};

class ChallengeRunner : public Component {
public:
    enum class State { FreeRoam, Offered, Staking, Starting, Running, Results };

    ChallengeHost* host = nullptr;  // set by the world controller before the first operation

    // ---- Operations (the world controller's operations of the same names call these) ----
    // A starter's "event" volume was entered (record from the volume) or left.
    void ActivateEventTriggerParent(EventProperties* record);
    void CancelEventTrigger();
    void ActivateAcceptBetParent();  // the offer's start button: the stake dialog
    void DisableAcceptBetParent();   // the stake dialog's cancel
    void StartEvent();               // accept (and retry)
    void ShowWorldRewardedVideo();   // +1000 cash once watched
    void FinishedEvent();            // a kind reports a win
    void FailedEvent();              // a kind or the clock reports a loss
    void FinishedContinue();
    void RetryButton();
    void LeaveButton();
    void CancelEvent();
    // Pays the prize of the current challenge, raises its level and counts the win, as one store
    // transaction; a staked run also settles its start and its marker there. False (the player is
    // told) when the profile could not be written: then nothing was paid.
    bool SaveEvent(bool staked);
    void CheckForNextLeague();
    void MoveCheckpointCollider();  // the car entered a "checkpoint" volume
    // Boosts, one diamond each.
    void ExtraTime();             // time trial
    void ExtraTimeSmash();        // street show
    void NextParkourCheckpoint(); // parkour skip
    void DoubleDrift();           // drift contest
    // Parkour: free return to the last checkpoint, and the fall hints its course names.
    void ReturnParkour();
    void FalledFromParkour();
    void ActivateReturnParkourAdvisor();
    void DisableReturnParkourAdvisor();
    // Street show: a point box (+) or an anti box (-) was smashed.
    void StreetShowPointUp(int point);
    void StreetShowPointDown(int point);
    // Drift contest: the stunt scorer banked a drift of these points (already multiplied).
    void AddDriftPoints(float points);
    // Speed cameras: the approach zone and the pass line (record and keeper of the camera).
    void EventInfo(SceneObject* cameraObject);
    // The car left a camera's approach zone: its panel closes (the one of another camera stays).
    void EventInfoLeft(SceneObject* cameraObject);
    void SpeedCamera(EventProperties* record, float requiredSpeed, const Quat& speedCameraRot);
    void DisableCapturedSpeed();
    void DisableTooSlow();
    void DisableFlash();
    void DisableFaderPanel();  // the fader and its flashes go

    // ---- Replay of the settled run (world/replay/run_replay.h drives it) ----
    // From the results screen: the kind's start once more through via, which keeps the run's controls
    // off the screen, with nothing staked, paid or stored until EndReplay. False when the results
    // screen is not up.
    bool BeginReplay(ChallengeHost& via);
    // Back to the results screen as the run left it.
    void EndReplay();
    bool replaying() const { return worldHost_ != nullptr; }

    // Adds the operations above by name to the controller ("StartEvent", "RetryButton", ...).
    void RegisterOperations(Component& controller);

    // ---- Shared timed steps ----
    Sequence CountDownChallenge();
    Sequence FinishedGameSequence(bool finished);
    // Checks every challenge starter's record and course up front; empty when fine.
    std::string Problem(const ChallengeRecord& record) const;

    // ---- State (read by the world's HUD, the stunt scorer, the autopilot and tests) ----
    State state() const { return state_; }
    const ChallengeRecord& record() const { return record_; }
    bool lastWon() const { return lastWon_; }  // the last settled run was won
    EventProperties* eventProperties = nullptr;  // the offered or running starter's record
    int eventLevel = 0;                          // set only by a league promotion
    int eventLevelNoZero = 1;                    // eventLevel held to 1..10
    bool eventMenu = false, fromRetry = false, zeroLose = false, eventFinished = false;
    bool nextLeague = false;
    SequenceHandle eventCo = 0, countdownCo = 0;
    // Course state shared by the kinds.
    SceneObject* checkpointCollider = nullptr;  // the marker
    std::vector<SceneObject*> checkpoints;
    int currentCheckpointNumber = 0;
    Vec3 lastCheckpointPosition;
    Quat lastCheckpointRotation = Quat::Identity();
    SceneObject* timerObject = nullptr;
    TimerObject* timerClass = nullptr;
    std::string currentTimerLabel;  // the widget the clock writes to
    int currentLap = 0;
    // Street show.
    int smashPoints = 0, tempSmashPoints = 0, requiredPointsToComplete = 0;
    SequenceHandle smashCo = 0;
    // Drift contest (the stunt scorer reads driftEventMode, driftMultiplier and wrongWay).
    bool driftEventMode = false, activateWrongWay = false, wrongWay = false, wrongWayStarted = false;
    float currentDriftPoints = 0, driftMultiplier = 1;
    float closestDistance = 1000000, distanceFromCheckpoint = 0, wrongWayDistance = 0;
    Vec3 wrongWayStartedPosition;
    bool resetingCar = false;  // a parkour return is in the air
    // Speed camera.
    float requiredSpeed = 0, currentSpeed = 0;
    int currentReward = 0;
    Quat speedCameraRot = Quat::Identity();
    bool captured = false;  // the world is frozen on a capture
    static constexpr float kRecaptureMetres = 40;  // a captured spot is free again once the car is this far

    static constexpr int eventBoostDiamond() { return 1; }
    // Levels 0 to 9 are prepared; winning level 9 finishes a challenge for good.
    static constexpr int kPreparedLevels = 10;
    // The key that marks a staked run until it is settled, so a run left by closing the game is
    // reported (and its stake never taken again) on the next visit.
    static constexpr const char* kRunInProgressKey = "ChallengeInProgress";

    // ---- Helpers for the kinds ----
    ChallengeHost& h() { return *host; }
    int CurrentLevel() const;  // the stored level of the current challenge
    // Spawns the course of the current level ("Events/" + level + "/" + folder + "/" + no + "_" + kind).
    SceneObject* SpawnCourse(const std::string& folder);
    // Reads the course's checkpoints into checkpoints; false (with a log line) when it has none.
    bool TakeCheckpoints(SceneObject* course);
    // The marker of this template, spawned once and re-activated for later runs.
    void ShowMarker(const std::string& templatePath, const Color& colour);
    void MoveMarkerTo(int index);
    void SetMarkerColour(const Color& colour);
    void HideMarker(bool destroy = false);  // deactivates, or removes it
    // The clock: spawned on first use, set to seconds and running from now.
    void StartClock(float seconds);
    void StopClock();     // deactivates it (a won run cannot be lost afterwards)
    void DestroyClock();
    float ClockTime() const;  // 0 without a clock
    bool BuyBoost();          // takes one diamond; false when there is none
    void ShowBoostPopup(const std::string& id, const TextValues& values = {});
    void DestroyCourse(SceneObject*& course);

    // The clock's text: "mm:ss:hh", "00:00:00" at zero.
    static std::string ClockText(float seconds);
    // Whole numbers with thousands separators ("1,300").
    static std::string N0(double value);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CloseEventInfo();  // the speed camera's panel, and which camera it was for
    Sequence FinishedContinueSequence();
    Sequence LeaveSequence();
    Sequence SmashStreakReset();
    Sequence DoubleDriftPoints();
    Sequence HideLater(std::string widget, float seconds, SequenceHandle* slot);
    Sequence FaderOut(float seconds);
    std::unique_ptr<ChallengeKind> MakeKind(const std::string& eventType);
    void RefreshAcceptButton();
    void StreetShowPoints(int delta);
    void SetStreetShowSliderValue();
    void PutCarOnLastCheckpoint();  // 3 m above it, at rest, facing its way
    void SpawnNextStarter();
    void ReportRunLeftHalfWay();
    // A change of the wallet that could not be written: logged and shown to the player.
    // The message banner says what could not be saved (text id and its values); the log too.
    void TellNotSaved(const std::string& id, const TextValues& values = {});
    void ShowSettledResults();  // the results screen at its end, without counting up again

    State state_ = State::FreeRoam;
    ChallengeRecord record_;
    std::unique_ptr<ChallengeKind> kind_;
    std::string kindType_, markerTemplate_;
    bool lastWon_ = false, leaving_ = false;
    bool recaptureGuard_ = false;
    SceneObject* infoCamera_ = nullptr;  // the camera whose panel is open (compared only, never read)
    Vec3 lastCapture_;
    SequenceHandle resultsCo_ = 0, sideCo_ = 0, boostCo_ = 0, popupCo_ = 0, tooSlowCo_ = 0, faderCo_ = 0, flashCo_ = 0;
    int paidRun_ = -1, runNumber_ = 0;  // a run's prize is paid once
    int wonReward_ = 0;                 // the prize the results screen counts up
    int wonDiamond_ = 0;                // and the diamonds paid with it
    ChallengeHost* worldHost_ = nullptr;  // the world's own host while a replay runs through another
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for callbacks that may outlive the runner
};

std::unique_ptr<ChallengeKind> MakeTimeTrial(ChallengeRunner& runner);
std::unique_ptr<ChallengeKind> MakeParkour(ChallengeRunner& runner);
std::unique_ptr<ChallengeKind> MakeStreetShow(ChallengeRunner& runner);
std::unique_ptr<ChallengeKind> MakeDriftExtreme(ChallengeRunner& runner);

}  // namespace nl
