#include "app/startup_timing.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/scene.h"

namespace nl {

namespace {

// Taken while the program's statics are set up, before main runs.
const std::chrono::steady_clock::time_point gameStart = std::chrono::steady_clock::now();

// CPU of the whole process (every thread, the GL driver's included), in ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

StartupTiming::StartupTiming() {
    const char* env = std::getenv("NIGHTLINE_STARTUP_TIMING");
    on_ = env && *env == '1';
    wayStart_ = gameStart;
}

void StartupTiming::FrameBegins() {
    if (!on_) return;
    frameBegin_ = Clock::now();
    frameBeginCpu_ = ProcessCpuMs();
}

void StartupTiming::FrameShown(const Scene* scene) {
    if (!on_) return;
    const std::string name = scene ? scene->name : "";
    if (scene == scene_ && name == sceneName_) {
        ++framesOfScene_;
        return;
    }
    if (scene_ && framesOfScene_ > 1) {
        // A scene the player stayed in: the way to the next one starts with this frame.
        wayStart_ = frameBegin_;
        wayStartCpu_ = frameBeginCpu_;
        leftName_ = sceneName_;
    }
    scene_ = scene;
    sceneName_ = name;
    framesOfScene_ = 1;
    if (!scene) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - wayStart_).count();
    const double cpu = ProcessCpuMs() - wayStartCpu_;
    char line[256];
    if (leftName_.empty())
        std::snprintf(line, sizeof line,
                      "startup: first frame of \"%s\" %.1f ms after the start, %.1f ms of CPU", name.c_str(),
                      ms, cpu);
    else
        std::snprintf(line, sizeof line,
                      "startup: first frame of \"%s\" %.1f ms after leaving \"%s\", %.1f ms of CPU",
                      name.c_str(), ms, leftName_.c_str(), cpu);
    Log(line);
}

}  // namespace nl
