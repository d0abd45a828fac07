// A replay in progress in a real window (Xvfb with Mesa in CI), at 1280 x 720 and 2400 x 1080: the
// results screen offers REPLAY beside its own buttons, and the replay shows the run's car from the
// cinematic shots under "REPLAY", with its pause and exit labelled and no driving controls. Kept as
// PNGs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../world_window.h"
#include "engine/platform/adverts.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/world_challenges.h"
#include "world/replay/run_replay.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

// The share of a widget's pixels near its fill colour (a button drawn with its fill shows mostly that)
// and near white (its label: some, never all).
std::pair<float, float> FillAndWhite(const Picture& img, int winW, UiRect& r) {
    const UiRectArea a = r.screenRect();
    const float k = static_cast<float>(img.w) / winW;
    int n = 0, fill = 0, white = 0;
    for (int y = static_cast<int>(a.min.y * k) + 2; y < static_cast<int>(a.max.y * k) - 2; ++y)
        for (int x = static_cast<int>(a.min.x * k) + 2; x < static_cast<int>(a.max.x * k) - 2; ++x) {
            if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
            const unsigned char* p = img.Px(x, y);
            ++n;
            white += p[0] >= 230 && p[1] >= 230 && p[2] >= 230;
            fill += std::abs(p[0] / 255.f - r.color.r) + std::abs(p[1] / 255.f - r.color.g) +
                        std::abs(p[2] / 255.f - r.color.b) <
                    0.25f;
        }
    return {n ? float(fill) / n : 0, n ? float(white) / n : 0};
}

class ReplayScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void TearDown() override {
        SceneManager::Unload();
        Adverts::Reset();
        Time::timeScale = 1;
    }
    void ExpectLabelled(const Picture& img, const char* picture, std::initializer_list<const char*> buttons) {
        for (const char* name : buttons) {
            SceneObject* o = world->host.hud.Find(name);
            ASSERT_TRUE(o && o->activeInHierarchy()) << picture << ": " << name << " is not shown";
            auto [fill, white] = FillAndWhite(img, w, *o->GetComponent<UiRect>());
            EXPECT_GT(fill, 0.4f) << picture << ": " << name << " does not show its fill";
            EXPECT_GT(white, 0.004f) << picture << ": " << name << " shows no label";
            EXPECT_LT(white, 0.5f) << picture << ": " << name << " is a blank white box";
        }
    }
    WorldWindow win;
    WorldChallenges* world = nullptr;
    int w = 0, h = 0;
};

TEST_P(ReplayScreenshot, AReplayShowsTheRunUnderItsMarkWithPauseAndExit) {
    std::tie(w, h) = GetParam();
    const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h);
    if (!win.Open(w, h, "Nightline replay test", "replay_screenshot_xvfb")) return;
    Prefs::SetInt("Cash", 5000);
    world = win.scene->FindComponent<WorldChallenges>();
    ASSERT_NE(world, nullptr);
    ChallengeRunner* runner = world->runner;
    auto waitFor = [&](const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < 60 * seconds && !done(); ++i) RunWindowFrames(*win.backend, win.loop, 1, 0);
        return done();
    };
    auto drawn = [&](int frames) { RunWindowFrames(*win.backend, win.loop, frames, frames); };
    // The autopilot drives the first challenge for a few seconds; then the run is lost, unless the
    // autopilot won it first.
    world->EnableAutopilot();
    ASSERT_TRUE(waitFor([&] { return runner->state() == State::Running; }, 120)) << "no challenge started";
    waitFor([&] { return runner->state() != State::Running; }, 6);
    if (runner->state() == State::Running) runner->FailedEvent();
    world->autopilot->SetEnabled(false);
    const bool won = runner->lastWon();
    SceneObject* buttons = world->host.hud.Find(won ? "continueButtonWidgetObject" : "finalButtonsParent");
    ASSERT_TRUE(waitFor([&] { return buttons && buttons->activeInHierarchy(); }, 12));
    drawn(40);
    const Picture results = ShootWindow(*win.backend, "replay_results" + size);
    if (won)
        ExpectLabelled(results, "replay_results", {"eventFinishedContinueButton", "replayWonButton"});
    else
        ExpectLabelled(results, "replay_results",
                       {"retryEventButton", "replayFailedButton", "leaveEventbutton"});

    win.scene->controller->CallOperation("ReplayRun", "");
    ASSERT_TRUE(world->replay->playing());
    // Past the countdown, the car under way again.
    ASSERT_TRUE(waitFor([&] { return world->replay->frame() > 60 * 7 || !world->replay->playing(); }, 15));
    ASSERT_TRUE(world->replay->playing()) << "the run was too short to show its replay under way";
    drawn(2);
    const Picture replay = ShootWindow(*win.backend, "replay_running" + size);
    EXPECT_TRUE(world->host.hud.Shown("ReplayMark"));
    ExpectLabelled(replay, "replay_running", {"replayPauseButton", "replayExitButton"});
    EXPECT_FALSE(world->host.hud.Shown("leaveEventButton"));
    EXPECT_FALSE(win.mc->widgets.ShownSelf("gamePlayParent")) << "the driving controls show in a replay";

    win.scene->controller->CallOperation("PauseReplay", "");
    drawn(2);
    ShootWindow(*win.backend, "replay_paused" + size);
    EXPECT_TRUE(world->host.hud.Shown("replayPausedLabel"));
    win.scene->controller->CallOperation("ExitReplay", "");
    drawn(2);
    EXPECT_TRUE(buttons->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplayScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nl::test
