// The start-up timing lines: the first scene from the start, a later one from leaving the scene the
// player stayed in, with a one-frame loading scene counted as part of the way; silent unless asked.
#include "app/startup_timing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"
#include "engine/scene.h"

namespace nl {
namespace {

int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines) n += l.find(text) != std::string::npos;
    return n;
}

TEST(StartupTiming, NamesTheWayToEachScenesFirstFrame) {
    setenv("NIGHTLINE_STARTUP_TIMING", "1", 1);
    StartupTiming timing;
    unsetenv("NIGHTLINE_STARTUP_TIMING");
    Scene garage("MainGarage"), loader("SceneLoader"), world("Freeroam");
    LogCapture log;
    auto frame = [&](const Scene* s) {
        timing.FrameBegins();
        timing.FrameShown(s);
    };
    frame(&garage);
    frame(&garage);
    frame(&garage);
    frame(&loader);
    frame(&world);
    frame(&world);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(Count(log, "startup: first frame of \"MainGarage\" "), 1);
    EXPECT_EQ(Count(log, "after the start"), 1);
    EXPECT_EQ(Count(log, "first frame of \"SceneLoader\""), 1);
    // The loader stayed one frame: the world is timed from leaving the garage.
    EXPECT_EQ(Count(log, "first frame of \"Freeroam\""), 1);
    EXPECT_NE(log.lines[2].find("after leaving \"MainGarage\""), std::string::npos) << log.lines[2];
    EXPECT_NE(log.lines[2].find(" ms of CPU"), std::string::npos) << log.lines[2];
}

TEST(StartupTiming, SilentWithoutTheSwitch) {
    unsetenv("NIGHTLINE_STARTUP_TIMING");
    StartupTiming timing;
    Scene garage("MainGarage");
    LogCapture log;
    timing.FrameBegins();
    timing.FrameShown(&garage);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace nl
