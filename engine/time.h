#pragma once
// Game clock. deltaTime is scaled by timeScale; the unscaled values follow the wall (or the headless) clock.
// During a physics step deltaTime reads fixedDeltaTime, so per-step code can use either.
namespace nl {

struct Time {
    static float deltaTime;          // scaled frame time (fixedDeltaTime inside a physics step)
    static float unscaledDeltaTime;  // frame time before scaling
    static float time;               // scaled seconds since start
    static float unscaledTime;       // unscaled seconds since start
    static float fixedTime;          // scaled seconds simulated by physics steps
    static float timeScale;          // 0 stops physics steps and scaled waits
    static float fixedDeltaTime;     // physics step length
    static int maximumCatchUpSteps;  // physics steps per frame at most
    static int frameCount;
    static bool inFixedStep;

    // Back to the start of time (new run or test).
    static void Reset();
};

}  // namespace nl
