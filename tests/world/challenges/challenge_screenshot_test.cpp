// A time trial running on the arena in a real window (Xvfb with Mesa in CI): the dashboard's clock
// and checkpoint counter and the marker ahead, kept as PNGs at 1280 x 720 and 2400 x 1080.
#include <gtest/gtest.h>

#include <cstdlib>

#include "arena_challenge_fixture.h"
#include "engine/platform/backend.h"
#include "engine/screen.h"
#include "support/screenshot_window.h"
#include "world/challenges/world_challenges.h"

namespace nl::test {
namespace {

class ChallengeScreenshot : public ArenaChallenge, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChallengeScreenshot, ATimeTrialRunsWithItsDashboard) {
    const auto [w, h] = GetParam();
    std::unique_ptr<Backend> backend;
    OpenScreenshotWindow(backend, w, h, "Nightline challenge test", "challenge_screenshot_xvfb");
    if (!backend) return;
    Write("Events/EventStarters/0/TimeTrial/0",
          "{\"name\":\"TimeTrialStarter\",\"position\":[0,0,40],\"children\":[{\"name\":\"Trigger\",\"tag\":\"event\","
          "\"position\":[0,0.6,0],\"components\":[{\"type\":\"EventProperties\",\"eventType\":\"TimeTrial\",\"eventNo\":"
          "\"0\",\"time\":60,\"winCash\":300,\"loseCash\":100},{\"type\":\"BoxCollider\",\"isTrigger\":true,\"center\":"
          "[0,1,0],\"size\":[10,3,10]}]}]}");
    Write("Events/0/TimeTrials/0_TimeTrial",
          "{\"name\":\"Course\",\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[\"A\",\"B\",\"C\"]}],"
          "\"children\":[{\"name\":\"A\",\"position\":[0,0,200]},{\"name\":\"B\",\"position\":[0,0,400]},{\"name\":"
          "\"C\",\"position\":[0,0,600]}]}");
    loop.render = [&](Scene& s) { backend->Render(s); };
    Start();
    ASSERT_TRUE(RunUntil([&] { return runner->state() == ChallengeRunner::State::Running; }, 30));
    RunUntil([&] { return Vec3::Distance(TheManager::carObject->transform.position(), {0, 0, 120}) < 10; }, 20);
    backend->PollEvents();
    Frames(2);
    const Picture shot = ShootWindow(*backend, "challenge_time_trial_" + std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(host.hud.Text("currentDashboardTitleLabel"), "TIME TRIAL");
    EXPECT_NE(host.hud.Text("timeTrialTimerLabel"), "01:00:00");  // the clock runs
    EXPECT_TRUE(host.hud.Shown("timeTrialDashboardParent"));
    // The title's yellow letters at the top centre of the picture.
    ASSERT_FALSE(shot.px.empty());
    const int iw = shot.w, ih = shot.h;
    const unsigned char* px = shot.px.data();
    int yellow = 0;
    for (int y = 0; y < ih / 8; ++y)
        for (int x = iw * 3 / 8; x < iw * 5 / 8; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * iw + x) * 3;
            yellow += p[0] > 180 && p[1] > 150 && p[2] < 120;
        }
    EXPECT_GT(yellow, 100) << "the dashboard title is drawn";
    SceneManager::Unload();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChallengeScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// The first challenge of a fresh profile in the free-roam world, driven by the autopilot, with the
// world's HUD and the challenge dashboard over it.
TEST(ChallengeScreenshotFreeroam, TheFirstChallengeRunsInTheCityAtNight) {
    std::unique_ptr<Backend> backend;
    OpenScreenshotWindow(backend, 1280, 720, "Nightline challenge test", "challenge_screenshot_xvfb");
    if (!backend) return;
    RegisterAllModules();
    TempProfile profile;
    Time::Reset();
    Physics::Reset();
    GameLoop loop;
    loop.Reset();
    loop.render = [&](Scene& s) { backend->Render(s); };
    Scene& scene = SceneManager::LoadSceneNow("Freeroam");
    auto* world = scene.FindComponent<WorldChallenges>();
    ASSERT_NE(world, nullptr);
    world->EnableAutopilot();
    int frames = 0;
    while (world->runner->state() != ChallengeRunner::State::Running && frames++ < 60 * 60)
        RunWindowFrames(*backend, loop, 1);
    ASSERT_EQ(world->runner->state(), ChallengeRunner::State::Running);
    RunWindowFrames(*backend, loop, 60 * 6);
    const Picture shot = ShootWindow(*backend, "challenge_freeroam_first");
    EXPECT_FALSE(world->host.hud.Text("currentDashboardTitleLabel").empty());
    // Not covered by the start's fader any more: the night city shows round the dashboard.
    ASSERT_FALSE(shot.px.empty());
    const int w = shot.w, h = shot.h;
    const unsigned char* px = shot.px.data();
    long lit = 0;
    for (int y = h / 3; y < h; y += 4)
        for (int x = 0; x < w; x += 4) lit += (px[(static_cast<size_t>(y) * w + x) * 3 + 1] > 40);
    EXPECT_GT(lit, 2000) << "the picture below the dashboard is dark";
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
