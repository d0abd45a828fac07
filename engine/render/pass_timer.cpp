/*
 * Times the render passes by waiting for the GL at each border. End charges a pass with the time
 * since the last mark and moves the mark, so after one Start the passes can follow one another
 * without gaps.
 */
#include "engine/render/pass_timer.h"

#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/render/gl_functions.h"

namespace nl {

void PassTimer::Start() {
    if (!on) return;
    gl::Finish();
    mark_ = Clock::now();
}

void PassTimer::End(RenderPass pass) {
    if (!on) return;
    gl::Finish();
    const auto now = Clock::now();
    sum_[pass] += std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
}

void PassTimer::FrameDone(int draws) {
    if (!on || ++frames_ < 300) return;
    // The order must match RenderPass, whose values index this table.
    static const char* kNames[] = {"shadow",    "opaque", "projectors", "skid", "transparent",
                                   "particles", "flares", "effects",    "ui"};
    std::string line = "render timing (ms a frame):";
    for (int i = 0; i < kPassCount; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s %.2f", kNames[i], sum_[i] / frames_);
        line += buf;
    }
    // The draw count is that of the last frame, not a mean.
    Log(line + ", " + std::to_string(draws) + " draws");
    sum_ = {};
    frames_ = 0;
}

}  // namespace nl
