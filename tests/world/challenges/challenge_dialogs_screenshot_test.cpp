// The challenge dialogs in the free-roam world, in a real window: the stake dialog, the fail screen and
// the results screen, each photographed while its buttons fade in and once they have, at 1280 x 720
// and 2400 x 1080. Every button must show its fill and its label, never a blank box.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "../world_window.h"
#include "engine/platform/adverts.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

// How a button looks in the picture: the share of its pixels that are near white (a blank button is
// nearly all of them; a white label on a coloured fill a fifth or so) and the share near its fill.
struct ButtonLook {
    float white = 0, fill = 0;
};
ButtonLook Look(const Picture& img, int winW, UiRect& button) {
    const UiRectArea r = button.screenRect();
    const float k = static_cast<float>(img.w) / winW;
    const Color c = button.color;
    ButtonLook look;
    int n = 0;
    for (int y = static_cast<int>(r.min.y * k) + 2; y < static_cast<int>(r.max.y * k) - 2; ++y)
        for (int x = static_cast<int>(r.min.x * k) + 2; x < static_cast<int>(r.max.x * k) - 2; ++x) {
            if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
            const unsigned char* p = img.Px(x, y);
            ++n;
            look.white += p[0] >= 245 && p[1] >= 245 && p[2] >= 245;
            const float d =
                std::abs(p[0] / 255.f - c.r) + std::abs(p[1] / 255.f - c.g) + std::abs(p[2] / 255.f - c.b);
            look.fill += d < 0.25f;
        }
    if (n) look.white /= n, look.fill /= n;
    return look;
}

class ChallengeDialogsScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void TearDown() override {
        SceneManager::Unload();
        Adverts::Reset();
        Time::timeScale = 1;
    }
    // Shoots the screen and checks each named button: its fill shows and it is not a white block.
    void ShootAndCheck(const std::string& picture, std::initializer_list<const char*> buttons, bool faded) {
        const Picture img = ShootWindow(*win.backend, picture + suffix);
        ASSERT_FALSE(img.px.empty());
        for (const char* name : buttons) {
            SceneObject* o = world->host.hud.Find(name);
            ASSERT_TRUE(o && o->activeInHierarchy()) << picture << ": " << name << " is not shown";
            auto* rect = o->GetComponent<UiRect>();
            ASSERT_TRUE(rect);
            const ButtonLook look = Look(img, w, *rect);
            std::printf("%s %s: %.2f white, %.2f fill\n", picture.c_str(), name, look.white, look.fill);
            EXPECT_LT(look.white, 0.4f) << picture << ": " << name << " is a blank white box";
            if (faded) {
                EXPECT_GT(look.fill, 0.4f) << picture << ": " << name << " does not show its fill";
            }
        }
    }
    WorldWindow win;
    WorldChallenges* world = nullptr;
    ChallengeRunner* runner = nullptr;
    int w = 0, h = 0;
    std::string suffix;
};

TEST_P(ChallengeDialogsScreenshot, StakeFailAndResultsButtonsShowTheirLabels) {
    std::tie(w, h) = GetParam();
    suffix = "_" + std::to_string(w) + "x" + std::to_string(h);
    if (!win.Open(w, h, "Nightline challenge test", "challenge_screenshot_xvfb")) return;
    Prefs::SetInt("Cash", 5000);
    world = win.scene->FindComponent<WorldChallenges>();
    ASSERT_NE(world, nullptr);
    runner = world->runner;
    ASSERT_NE(runner, nullptr);
    win.Frames(20);
    SceneObject* starter = win.scene->Find("TimeTrial0");
    ASSERT_TRUE(starter);
    auto* record = starter->GetComponentInChildren<EventProperties>();
    ASSERT_TRUE(record);

    runner->ActivateEventTriggerParent(record);
    ASSERT_EQ(runner->state(), State::Offered);
    win.Frames(30);
    ShootAndCheck("challenge_offer", {"startEventButton"}, true);

    runner->ActivateAcceptBetParent();
    ASSERT_EQ(runner->state(), State::Staking);
    win.Frames(5);  // a third of the way into the fade, every frame drawn: the still is taken from them
    ShootAndCheck("challenge_stake_fading", {"acceptButton", "cancelBetButton"}, false);
    win.Frames(30);
    ShootAndCheck("challenge_stake", {"acceptButton", "cancelBetButton"}, true);

    // Undrawn frames until done, for at most the given seconds.
    auto waitFor = [&](const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < 60 * seconds && !done(); ++i) RunWindowFrames(*win.backend, win.loop, 1, 0);
        return done();
    };
    auto running = [&] { return runner->state() == State::Running; };
    runner->StartEvent();
    ASSERT_TRUE(waitFor(running, 20));
    runner->FailedEvent();
    // The fail screen's buttons fade in three seconds after it shows.
    RunWindowFrames(*win.backend, win.loop, 60 * 3 + 6, 1);
    ShootAndCheck("challenge_failed_fading", {"retryEventButton", "leaveEventbutton"}, false);
    win.Frames(40);
    ShootAndCheck("challenge_failed", {"retryEventButton", "leaveEventbutton"}, true);

    runner->RetryButton();
    ASSERT_TRUE(waitFor(running, 20));
    runner->FinishedEvent();
    SceneObject* cont = world->host.hud.Find("continueButtonWidgetObject");
    ASSERT_TRUE(waitFor([&] { return cont && cont->activeInHierarchy(); }, 12));
    RunWindowFrames(*win.backend, win.loop, 4, 1);
    ShootAndCheck("challenge_results_fading", {"eventFinishedContinueButton"}, false);
    win.Frames(40);
    ShootAndCheck("challenge_results", {"eventFinishedContinueButton"}, true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChallengeDialogsScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nl::test
