#pragma once
// REPLAY on a challenge's results screen. Every staked run is recorded from the moment its car stands
// on the start line to its result (run_recording.h). REPLAY starts the kind's course once more through
// a ReplayHost, and once the kind has put the car on the start line the car is driven by the
// recording: the physics steps fall at the recorded phase, every frame takes its recorded length and
// the car reads the recorded inputs, so the world steps through the same run again. It is shown
// through the cinematic shots under "REPLAY", with pause and exit; at its end, or on exit, the results
// screen comes back as it was.
//
// Nothing is staked, paid or stored by a replay: the runner knows it is replaying, and the world's
// own writers (stunt cash and records, the HUD's counters, pickups) ask Showing().
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "world/replay/run_recording.h"

namespace nl {

class ChallengeRunner;
class GameLoop;
class ReplayHost;
class SceneChallengeHost;

class RunReplay : public Component {
public:
    ChallengeRunner* runner = nullptr;
    SceneChallengeHost* world = nullptr;  // the world's own host (the runner's outside a replay)
    // A run is recorded up to this many frames; a longer one is not offered for replay.
    static constexpr int kMostFrames = 60 * 60 * 20;

    RunReplay();
    ~RunReplay() override;

    // A replay is on screen: the world stores nothing.
    static bool Showing() { return showing_; }

    const RunRecording& recording() const { return recording_; }
    bool canPlay() const;  // a recorded run and its results screen
    bool playing() const { return mode_ == Mode::Waiting || mode_ == Mode::Playing; }
    bool paused() const { return paused_; }
    int frame() const;  // of the recording, while playing

    // ---- Operations ("ReplayRun", "PauseReplay", "ExitReplay") ----
    void Play();
    void Pause();  // pauses or goes on
    void Exit();
    void RegisterOperations(Component& controller);

    // The world's host put the car down (the scene host calls this after every placement).
    void CarPlaced(const Vec3& position, const Quat& rotation);

    void FixedUpdate() override { stepsRan_ = true; }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class Mode { Idle, Recording, Waiting, Playing };
    void Record();
    void Feed();
    void Finish(bool tellRunner);
    void ShowPaused();
    float FrameLength(float measured);

    static inline bool showing_ = false;
    Mode mode_ = Mode::Idle;
    RunRecording recording_;
    bool kept_ = false;        // recording_ holds a finished run
    bool firstFrame_ = false;  // the frame the car was put on the start line
    bool stepsRan_ = false;    // this frame's physics steps have run
    CarInputs pending_;        // the inputs the next frame's steps will read
    std::unique_ptr<RunRecording::Reader> reader_;
    bool fed_ = false;   // this frame took the reader's length
    int placedAt_ = -1;  // the last recorded placement made again
    bool paused_ = false;
    std::unique_ptr<ReplayHost> via_;
    GameLoop* loop_ = nullptr;
};

}  // namespace nl
