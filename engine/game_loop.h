#pragma once
// The frame loop: advances the clocks, runs the physics steps the scaled time owes, then the frame
// callbacks of the current scene. Frame order (docs/ARCHITECTURE.md):
//   pending scene load -> clocks -> Start -> [FixedUpdate -> physics step -> triggers/contacts] x n
//   -> Update -> sequences -> LateUpdate -> render -> end of frame (systems, removals) -> input edges
#include <functional>

namespace nl {

class Scene;

class GameLoop {
public:
    // Runs one frame of dt unscaled seconds.
    void Frame(float dt);
    // Called after LateUpdate with the current scene (the window renders here).
    std::function<void(Scene&)> render;
    // Called at the start of every frame, before the scene runs (input scripts, device events).
    std::function<void()> beforeFrame;
    // When set, gives each frame's length in place of the measured one: a replay plays its frames at
    // the lengths they were recorded with, so its physics steps fall where the run's fell.
    std::function<float(float measured)> frameLength;
    // Steps taken in the last frame.
    int lastSteps = 0;
    // Scaled seconds owed to the physics steps (under one step): where the next step falls.
    double stepPhase() const { return accumulator_; }
    void SetStepPhase(double seconds) { accumulator_ = seconds; }
    // The loop whose frame is running (nullptr between frames).
    static GameLoop* running() { return running_; }
    // Back to time zero (a new run or test).
    void Reset();

private:
    static inline GameLoop* running_ = nullptr;
    double accumulator_ = 0;
    double scaled_ = 0, unscaled_ = 0;
};

}  // namespace nl
