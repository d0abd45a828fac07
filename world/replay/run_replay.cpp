/*
 * Records a challenge run while it is driven and plays it back by feeding the game loop the same
 * frame lengths and the car the same inputs. CarPlaced starts both: at the start line it moves
 * Idle to Recording, or Waiting to Playing once Play has asked the runner for a replay. LateUpdate
 * then stores or feeds a frame, and Finish returns to Idle. The recording survives its replay, so
 * it can be played again while the runner stands at the results.
 */
#include "world/replay/run_replay.h"

#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/scene_challenge_host.h"
#include "world/replay/replay_host.h"

namespace nl {

using State = ChallengeRunner::State;

const std::vector<std::string>& ReplayHost::RunOnlyWidgets() {
    static const std::vector<std::string> kRunOnly = {"gamePlayParent",
                                                      "leaveEventButton",
                                                      "extraTimeTrialButton",
                                                      "extraTimeSmashButton",
                                                      "nextCheckpointParkourButton",
                                                      "doubleDriftButton",
                                                      "returnParkourButton",
                                                      "returnParkourAdvisorParent",
                                                      "restartCarButton",
                                                      "topBarParent",
                                                      "eventTriggerParent",
                                                      "faderpanel",
                                                      "faderEvent"};
    return kRunOnly;
}

bool ReplayHost::RunOnly(const std::string& w) {
    for (const std::string& r : RunOnlyWidgets())
        if (w == r) return true;
    return false;
}

RunReplay::RunReplay() = default;
RunReplay::~RunReplay() = default;

bool RunReplay::canPlay() const {
    return kept_ && !playing() && runner && runner->state() == State::Results && !runner->replaying();
}

// Reads 0 outside playback, when there is no reader.
int RunReplay::frame() const { return reader_ ? reader_->frame() : 0; }

void RunReplay::CarPlaced(const Vec3& position, const Quat& rotation) {
    if (!runner) return;
    if (mode_ == Mode::Idle && runner->state() == State::Starting && !runner->replaying()) {
        // A staked run's car on its start line: the recording begins here.
        recording_.Clear();
        kept_ = false;
        recording_.start = {position, rotation};
        if (VehicleController* car = TheManager::carController) recording_.car = car->carry();
        if (GameLoop* loop = GameLoop::running()) recording_.stepPhase = loop->stepPhase();
        mode_ = Mode::Recording;
        firstFrame_ = true;
        return;
    }
    // LateUpdate has not stored the current frame yet, so frames() is its index. With 40 frames
    // stored, a placement before the steps belongs to frame 40 and one after them to frame 41.
    // Before the first LateUpdate of a recording, further placements are ignored.
    if (mode_ == Mode::Recording && !firstFrame_) {
        // Put down again during the run (a parkour return): before this frame's steps or the next's.
        recording_.AddPlacement(recording_.frames() + (stepsRan_ ? 1 : 0), {position, rotation});
        return;
    }
    if (mode_ == Mode::Waiting) {
        // The kind has put the car on the start line again: from here the recording drives.
        mode_ = Mode::Playing;
        reader_ = std::make_unique<RunRecording::Reader>(recording_);
        // No frame has the index -1, so a placement at frame 0 is still carried out.
        placedAt_ = -1;
        if (VehicleController* car = TheManager::carController) car->Restore(recording_.car);
        loop_ = GameLoop::running();
        if (loop_) {
            // The time already owed to the physics steps must match the recorded start, or the
            // same frame lengths would split into steps at different moments.
            loop_->SetStepPhase(recording_.stepPhase);
            loop_->frameLength = [this](float measured) { return FrameLength(measured); };
        }
    }
}

// Installed as the loop's frameLength while a replay plays. Setting fed_ tells Feed that the
// recorded frame was really used; while paused, the measured length passes through and the reader
// stays where it is.
float RunReplay::FrameLength(float measured) {
    if (mode_ != Mode::Playing || paused_ || !reader_ || reader_->done()) return measured;
    fed_ = true;
    return reader_->length();
}

void RunReplay::LateUpdate() {
    // The runner may end a replay itself (a course that could not be set up again).
    if (playing() && runner && !runner->replaying()) Finish(false);
    // Runs after the check for a replay the runner has ended, so Feed does not touch a reader that
    // Finish has released.
    if (mode_ == Mode::Recording) Record();
    if (mode_ == Mode::Playing) Feed();
    // A run left for free roam is not offered again.
    if (kept_ && !playing() && runner && runner->state() == State::FreeRoam) {
        recording_.Clear();
        kept_ = false;
    }
    // Cleared at the end of the frame, so CarPlaced can tell whether the steps of the coming frame
    // have run.
    stepsRan_ = false;
}

void RunReplay::Record() {
    VehicleController* car = TheManager::carController;
    const State s = runner->state();
    if (!car) {
        mode_ = Mode::Idle;
        return;
    }
    // Frames that moved the game on; a paused frame only changes what the next steps will read.
    if (!firstFrame_ && Time::deltaTime > 0) recording_.AddFrame(Time::deltaTime, pending_);
    firstFrame_ = false;
    // Kept for the next call: the steps of a frame run before its LateUpdate, so they read the
    // inputs as they stood at the end of the frame before. Storing the current ones with this
    // frame would shift the driving by one frame.
    pending_ = CarInputs::Of(*car);
    if (s == State::Starting || s == State::Running) {
        // A run over the limit is dropped whole, because a replay cut short would not reach the
        // result.
        if (recording_.frames() > kMostFrames) {
            Log("Replay: the run is longer than " + std::to_string(kMostFrames) +
                " frames; it is not recorded");
            recording_.Clear();
            mode_ = Mode::Idle;
        }
        return;
    }
    mode_ = Mode::Idle;
    // Recording has ended here. The run is kept if it led to the results with at least one frame;
    // one that was left in another way is cleared.
    kept_ = s == State::Results && !recording_.empty();
    if (!kept_) recording_.Clear();
}

// Prepares the car for the next frame's steps. The reader moves on if its length was used, so the
// first call after the start line applies frame 0 without skipping it.
void RunReplay::Feed() {
    if (fed_) reader_->Next(), fed_ = false;
    if (reader_->done()) {
        Finish(true);
        return;
    }
    // While paused the reader stays on one frame over many calls; placedAt_ keeps the car from
    // being put down again in each of them.
    if (placedAt_ != reader_->frame())
        if (const RunRecording::Placement* p = recording_.PlacementBefore(reader_->frame())) {
            placedAt_ = reader_->frame();
            world->PlaceCar(p->position, p->rotation);
        }
    // Comes after the placement, so the recorded inputs are the last thing written to the car
    // before its steps.
    if (VehicleController* car = TheManager::carController) reader_->inputs().ApplyTo(*car);
}

// The host is made first because the runner needs it to begin; if the runner refuses, it is
// dropped and no widget has changed.
void RunReplay::Play() {
    if (!canPlay() || !world) return;
    via_ = std::make_unique<ReplayHost>(*world);
    if (!runner->BeginReplay(*via_)) {
        via_.reset();
        return;
    }
    for (const std::string& w : ReplayHost::RunOnlyWidgets())
        if (w != "gamePlayParent") world->SetShown(w, false);
    // The car must be placed after this point, since CarPlaced begins playback from Waiting.
    mode_ = Mode::Waiting;
    showing_ = true;
    paused_ = false;
    ShowPaused();
    world->SetShown("replayParent", true);
}

void RunReplay::Pause() {
    if (!playing()) return;
    paused_ = !paused_;
    // The host gets the flag too, so a time scale set by the challenge during the pause still
    // comes out as 0.
    via_->paused = paused_;
    world->SetTimeScale(paused_ ? 0 : 1);
    ShowPaused();
}

void RunReplay::ShowPaused() {
    world->SetText("replayPauseButtonText",
                   Strings::Get(paused_ ? TextId("replay.resume") : TextId("replay.pause")));
    world->SetShown("replayPausedLabel", paused_);
}

void RunReplay::Exit() {
    if (playing()) Finish(true);
}

// tellRunner is false when the runner has already ended the replay, so EndReplay is not called a
// second time.
void RunReplay::Finish(bool tellRunner) {
    mode_ = Mode::Idle;
    if (loop_) loop_->frameLength = nullptr;
    loop_ = nullptr;
    reader_.reset();
    fed_ = false;
    // Has to be read before paused_ is reset, or leaving from a pause would keep the world at time
    // scale 0.
    if (paused_) world->SetTimeScale(1);
    paused_ = false;
    world->SetShown("replayParent", false);
    if (tellRunner) runner->EndReplay();
    // Released after EndReplay, because the runner was given a reference to this host in Play.
    via_.reset();
    showing_ = false;
}

void RunReplay::OnDestroy() {
    // The hook captures this object, so it must be gone before the loop asks for another frame
    // length.
    if (loop_) loop_->frameLength = nullptr;
    loop_ = nullptr;
    showing_ = false;
}

// The operations ignore their text argument. They capture this object, so it has to outlive their
// use by the component.
void RunReplay::RegisterOperations(Component& c) {
    c.RegisterOperation("ReplayRun", [this](const std::string&) { Play(); });
    c.RegisterOperation("PauseReplay", [this](const std::string&) { Pause(); });
    c.RegisterOperation("ExitReplay", [this](const std::string&) { Exit(); });
}

}  // namespace nl
