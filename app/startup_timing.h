#pragma once
// NIGHTLINE_STARTUP_TIMING=1: logs how long the way to each scene's first frame took, for the start-up
// benchmark (bench/startup.cpp) and for anyone chasing a slow start. The first scene is timed from the
// game's start, a later one from the beginning of the frame that left the scene before it (a scene shown
// for a single frame, such as the loading scene, counts as part of the way).
#include <chrono>
#include <string>

namespace nl {

class Scene;

class StartupTiming {
public:
    StartupTiming();
    void FrameBegins();
    // After a frame was drawn and shown; scene is the one it showed (null: none).
    void FrameShown(const Scene* scene);
    bool on() const { return on_; }

private:
    using Clock = std::chrono::steady_clock;
    bool on_ = false;
    Clock::time_point frameBegin_;
    Clock::time_point wayStart_;
    double wayStartCpu_ = 0;
    double frameBeginCpu_ = 0;
    const Scene* scene_ = nullptr;
    std::string sceneName_, leftName_;
    long framesOfScene_ = 0;
};

}  // namespace nl
