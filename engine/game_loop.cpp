/*
 * Turns one frame length into clock updates, the physics steps that scaled time owes and one round
 * of scene callbacks. Scaled time that fills no whole step waits in accumulator_ for later frames.
 * The clocks are set before beforeFrame runs, so that hook already reads the new frame's time.
 */
#include "engine/game_loop.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sequence.h"
#include "engine/time.h"

namespace nl {

void GameLoop::Reset() {
    accumulator_ = scaled_ = unscaled_ = 0;
    lastSteps = 0;
    Sequencer::scaledNow = Sequencer::unscaledNow = 0;
}

void GameLoop::Frame(float dt) {
    // The destructor clears running_ on each way out, including the early return without a scene.
    struct Running {
        explicit Running(GameLoop* l) { running_ = l; }
        ~Running() { running_ = nullptr; }
    } running(this);
    if (frameLength) dt = frameLength(dt);
    SceneManager::ApplyPendingLoad();
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * std::max(0.0f, Time::timeScale);
    unscaled_ += dt;
    scaled_ += Time::deltaTime;
    Time::unscaledTime = static_cast<float>(unscaled_);
    Time::time = static_cast<float>(scaled_);
    Sequencer::unscaledNow = unscaled_;
    Sequencer::scaledNow = scaled_;
    if (beforeFrame) beforeFrame();
    // A script line may have asked for another scene.
    SceneManager::ApplyPendingLoad();
    Scene* scene = SceneManager::current();
    if (!scene) {
        // Key and pointer edges must still expire here, or the next frame would see them again.
        Input::EndFrame();
        return;
    }
    scene->RunStarts();
    scene->BeginFrame();

    const float frameDelta = Time::deltaTime;
    accumulator_ += frameDelta;
    const double step = Time::fixedDeltaTime;
    lastSteps = 0;
    // With a step of 0.02, an owed 0.05 gives two steps and leaves 0.01, if the cap allows. The
    // 1e-9 keeps rounding from delaying a step that is just due.
    while (Time::timeScale > 0 && accumulator_ + 1e-9 >= step && lastSteps < Time::maximumCatchUpSteps) {
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        scene->RunFixedUpdate();
        scene->StepSystems(Time::fixedDeltaTime);
        Time::fixedTime += Time::fixedDeltaTime;
        accumulator_ -= step;
        ++lastSteps;
    }
    // Past the cap the remaining time is dropped, so a stall does not snowball.
    if (lastSteps == Time::maximumCatchUpSteps) accumulator_ = std::min(accumulator_, step);
    Time::inFixedStep = false;
    // The steps overwrote deltaTime with the fixed length; Update needs the frame's own.
    Time::deltaTime = frameDelta;

    scene->RunUpdate();
    scene->RunSequences();
    scene->RunLateUpdate();
    if (render) render(*scene);
    scene->EndFrame();
    Input::EndFrame();
}

}  // namespace nl
