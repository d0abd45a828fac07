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
    // Steps taken in the last frame.
    int lastSteps = 0;
    // Back to time zero (a new run or test).
    void Reset();

private:
    double accumulator_ = 0;
    double scaled_ = 0, unscaled_ = 0;
};

}  // namespace nl
