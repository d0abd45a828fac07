// The guidance in the real window (Xvfb with Mesa in CI), at night in the city: the first time trial
// with the arrow over the car and its course on the minimap, then the nitro's flame and gauge, kept
// as PNGs at 1280 x 720 and 2400 x 1080.
#include <gtest/gtest.h>

#include <functional>

#include "../challenges/only_challenge.h"
#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/adverts.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/world_challenges.h"
#include "world/hud/checkpoint_arrow.h"

namespace nl::test {
namespace {

using Like = std::function<bool(const unsigned char*)>;
// The rectangle is clipped to the picture first, so a box that hangs over the edge reads no pixel
// outside the image and one wholly outside counts 0. The casts cut fractions off and the upper
// bound is left out: 10.6 to 14.2 visits columns 10 to 13.
int Count(const Picture& img, const UiRectArea& r, const Like& like) {
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(img.h, int(r.max.y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(img.w, int(r.max.x)); ++x)
            n += like(img.Px(x, y));
    return n;
}
// A square of side 2 * half. The depth in at.z is ignored, so callers that need the point in front
// of the camera check that themselves.
UiRectArea Around(const Vec3& at, float half) {
    return {{at.x - half, at.y - half}, {at.x + half, at.y + half}};
}

class GuidanceScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

// The run goes through one world from free roam to nitro, so the order matters: the autopilot must
// bring the trial to Running before the first picture, and must be off before the test drives by
// itself for the second.
TEST_P(GuidanceScreenshot, ATimeTrialShowsTheWayAheadAndNitroItsFlameAndGauge) {
    const auto [w, h] = GetParam();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::unique_ptr<Backend> backend;
    OpenScreenshotWindow(backend, w, h, "Nightline guidance test", "guidance_screenshot_xvfb");
    // Everything below draws through the backend, so without one the test ends here.
    if (!backend) return;
    RegisterAllModules();
    TempProfile profile;
    // Adverts, input, time and physics are process-wide state. Resetting them before the scene
    // loads keeps the run at one size from leaking into the next.
    Adverts::Reset();
    Input::Reset();
    Time::timeScale = 1;
    Time::Reset();
    Physics::Reset();
    GameLoop loop;
    loop.Reset();
    // The lambda holds the backend by reference. That is sound because the backend is declared
    // before the loop and so is destroyed after it.
    loop.render = [&](Scene& s) { backend->Render(s); };
    LeaveOnlyChallenge("TimeTrial", 0);
    Scene& scene = SceneManager::LoadSceneNow("Freeroam");
    auto* world = scene.FindComponent<WorldChallenges>();
    ASSERT_NE(world, nullptr);
    world->EnableAutopilot();
    int frames = 0;
    // The wait is capped at 3600 frames. Running out of them is no failure by itself; the state
    // check below turns it into one.
    while (world->runner->state() != ChallengeRunner::State::Running && frames++ < 60 * 60)
        RunWindowFrames(*backend, loop, 1, 0);
    ASSERT_EQ(world->runner->state(), ChallengeRunner::State::Running);
    RunWindowFrames(*backend, loop, 60 * 4, 1);

    // The arrow glows amber over the car; the minimap holds the course's line and its next checkpoint.
    const Picture way = ShootWindow(*backend, "world_time_trial_guidance_" + size);
    ASSERT_EQ(way.w, w);
    Camera* cam = Camera::main();
    auto* guide = scene.FindComponent<CheckpointArrow>();
    // The chain stops at the first null, and the assertion ends the test before the next line
    // dereferences any of these pointers.
    ASSERT_TRUE(cam && guide && guide->arrow && guide->arrow->activeSelf());
    const Vec3 arrow = cam->WorldToScreenPoint(guide->arrow->transform.position());
    // A point behind the camera can still yield screen coordinates, so the depth must be positive
    // before a box around them means anything.
    ASSERT_GT(arrow.z, 0);
    // Strong red and green with weak blue: (255, 190, 60) counts, while white fails on its blue.
    const auto amber = [](const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; };
    // Box and threshold both follow the window's height. At 720 the box is 120 pixels wide and
    // needs more than 90 amber ones; at 1080 it is 180 wide and needs more than 135.
    EXPECT_GT(Count(way, Around(arrow, h / 12.0f), amber), h / 8)
        << "the arrow at " << arrow.x << "," << arrow.y;
    const UiRectArea minimap = scene.Find("GpsCam")->GetComponent<UiRect>()->screenRect();
    // Red has to stay low here, which keeps white lines and labels on the minimap out of the
    // count.
    const auto cyan = [](const unsigned char* p) { return p[0] < 140 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(Count(way, minimap, cyan), 40) << "the next checkpoint on the minimap";

    // Nitro: the blue flame out of the exhaust and the gauge under the minimap.
    world->autopilot->SetEnabled(false);
    // The throttle and the nitro key stay held until after the picture, so the flame is still
    // burning when it is taken.
    Input::SetAxis("Vertical", 1);
    Input::SetKey("n", true);
    RunWindowFrames(*backend, loop, 40, 1);
    const Picture nitro = ShootWindow(*backend, "world_nitro_" + size);
    ASSERT_EQ(nitro.w, w);
    ASSERT_TRUE(TheManager::nosLightEffectParent && TheManager::nosLightEffectParent->activeInHierarchy());
    const Vec3 pipe = cam->WorldToScreenPoint(TheManager::nosLightEffectParent->transform.position());
    // Blue is measured against red, not by brightness alone: (230, 230, 255) fails because 230 is
    // not below 215, while (120, 180, 250) passes.
    const auto blue = [](const unsigned char* p) { return p[2] > 200 && p[0] < p[2] - 40; };
    // At 720 this asks for more than 30 blue pixels within 72 of the exhaust, at 1080 for more
    // than 45 within 108.
    EXPECT_GT(Count(nitro, Around(pipe, h / 10.0f), blue), h / 24)
        << "the flame at " << pipe.x << "," << pipe.y;
    const UiRectArea gauge = scene.Find("nitroGaugeParent")->GetComponent<UiRect>()->screenRect();
    // The floor on green tells the bar's lighter blue from a deep one such as (20, 60, 255).
    const auto fill = [](const unsigned char* p) { return p[2] > 200 && p[1] > 140 && p[0] < 140; };
    EXPECT_GT(Count(nitro, gauge, fill), 100) << "the gauge's bar";
    Input::SetKey("n", false);
    Input::SetAxis("Vertical", 0);
    SceneManager::Unload();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuidanceScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             // The size becomes the end of the test's name, such as 1280x720,
                             // built from letters and digits because gtest allows no punctuation
                             // there but the underscore.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nl::test
