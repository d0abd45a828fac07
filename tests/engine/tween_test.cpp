// Easing curves, replayable tween components and the tweening library on the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_components.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_widgets.h"

namespace nl {
namespace {

// The in-out curves are checked on both halves where the formula changes: easeInOutCubic gives 4 *
// 0.25^3 = 0.0625 on the way in and 1 - 0.5^3 / 2 = 0.9375 on the way out.
TEST(Easing, NamedCurvesHaveTheirTextbookValues) {
    struct Case {
        const char* name;
        float t, expected;
    };
    // The first element spells out Case so the list's type can be deduced; the bare braces after
    // it then convert to Case.
    for (auto c : {Case{"linear", 0.25f, 0.25f},
                   {"easeInQuad", 0.5f, 0.25f},
                   {"easeOutQuad", 0.5f, 0.75f},
                   {"easeInOutQuad", 0.25f, 0.125f},
                   {"easeInCubic", 0.5f, 0.125f},
                   {"easeOutCubic", 0.5f, 0.875f},
                   {"easeInOutCubic", 0.25f, 0.0625f},
                   {"easeInOutCubic", 0.5f, 0.5f},
                   {"easeInOutCubic", 0.75f, 0.9375f},
                   {"easeInOutSine", 0.5f, 0.5f}})
        EXPECT_NEAR(GetEasing(c.name)(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndLandsOnOne) {
    const auto& names = EasingNames();
    for (const char* known : {"linear", "easeInOutCubic", "easeInOutSine"})  // the loop below is not vacuous
        ASSERT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
    // Walks the registered names themselves, so a curve added to EasingNames is held to the same
    // end points without touching this test.
    for (const auto& name : names) {
        EXPECT_NEAR(GetEasing(name)(0), 0, 1e-5f) << name;
        EXPECT_NEAR(GetEasing(name)(1), 1, 1e-5f) << name;
    }
}

TEST(Easing, UnknownNamesAreRefusedByName) {
    EXPECT_EQ(FindEasing("easeInOutWobble"), nullptr);
    // FindEasing answers an unknown name with null, while GetEasing throws. FAIL covers a call
    // that returns normally.
    try {
        GetEasing("easeInOutWobble");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The search text includes the quotation marks, so the message must quote the refused name
        // exactly.
        EXPECT_NE(std::string(e.what()).find("\"easeInOutWobble\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("easeInOutCubic"), std::string::npos) << "lists the known names";
    }
}

// Each test gets a reset clock and loop and an empty scene, and builds its own objects there.
// Nothing moves until Run steps the loop.
class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("TweenTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("TweenTest");
    }
    void TearDown() override {
        // The time scale is static and one test sets it to 0, so it is put back here even when a
        // test leaves early.
        Time::timeScale = 1;
        SceneManager::Unload();
    }
    // Steps whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so a float slightly
    // under a whole number does not lose a frame: 0.25 s gives 15 frames.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Tweens, OneShotTweenNotifiesItsEndOnceAndCanBeReplayed) {
    auto* obj = scene->CreateObject("panel");
    auto* panel = obj->AddComponent<UiPanel>();
    auto* fade = obj->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = 0.5f;
    int ends = 0;
    fade->onFinished.push_back([&] { ++ends; });

    // 15 frames are half of the 0.5 s fade. One frame moves alpha by about 0.033, so a tween
    // running a frame late would miss the 0.02 tolerance.
    Run(0.25f);
    EXPECT_NEAR(panel->alpha, 0.5f, 0.02f) << "linear halfway";
    EXPECT_EQ(ends, 0);
    Run(1.0f);
    EXPECT_EQ(ends, 1) << "once, however long it stays finished";
    EXPECT_FLOAT_EQ(panel->alpha, 1);
    EXPECT_FALSE(fade->enabled());

    // 0.3 is neither end of the fade, and no frame runs before the next check, so the 0 can only
    // come from Replay itself.
    panel->alpha = 0.3f;
    fade->Replay();
    EXPECT_FLOAT_EQ(panel->alpha, 0) << "a replay shows the beginning at once";
    Run(1.0f);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(panel->alpha, 1);
}

TEST_F(Tweens, ReverseOneShotRunsBackToFrom) {
    auto* obj = scene->CreateObject("icon");
    auto* scale = obj->AddComponent<TweenScale>();
    scale->from = {0.01f, 0.01f, 0.01f};
    scale->to = {1, 1, 1};
    scale->duration = 0.2f;
    Run(0.5f);
    EXPECT_NEAR(obj->transform.localScale().x, 1, 1e-5f);
    scale->PlayReverse();
    Run(0.5f);
    EXPECT_NEAR(obj->transform.localScale().x, 0.01f, 1e-5f);
}

TEST_F(Tweens, PingPongGoesThereAndBackEveryPeriod) {
    // A moving platform: 4 units up in 3 s, back in 3 s, forever.
    auto* platform = scene->CreateObject("platform");
    Tweening::MoveTo(platform, {0, 4, 0}, 3, "easeInOutCubic", TweenSpace::Local, false, TweenLoop::PingPong);
    auto* bob = scene->CreateObject("bob");
    auto* tp = bob->AddComponent<TweenPosition>();
    tp->to = {0, 4, 0};
    tp->duration = 3;
    tp->style = TweenStyle::PingPong;
    tp->curve = "easeInOutCubic";
    struct Case {
        float at, y;
    };
    float now = 0;
    // Times are absolute, so each pass runs only the difference from the last one. With a 3 s leg,
    // 4.5 s is halfway back, where the curve gives 0.5 and y is 2; 9 s is the top of the second
    // round trip.
    for (auto c : {Case{1.5f, 2}, {3, 4}, {4.5f, 2}, {6, 0}, {9, 4}, {12, 0}}) {
        Run(c.at - now);
        now = c.at;
        EXPECT_NEAR(platform->transform.localPosition().y, c.y, 0.05f) << "library, t = " << c.at;
        EXPECT_NEAR(bob->transform.localPosition().y, c.y, 0.05f) << "component, t = " << c.at;
    }
    EXPECT_TRUE(Tweening::IsTweening(platform));
    Tweening::Stop(platform);
    // Compared exactly afterwards: a stopped object stays where it was, neither finishing its leg
    // nor returning to the start.
    float stopped = platform->transform.localPosition().y;
    Run(1);
    EXPECT_EQ(platform->transform.localPosition().y, stopped);
}

TEST_F(Tweens, OnlyUnscaledTweensRunWhileTheGameIsPaused) {
    struct Case {
        bool ignoreTimeScale;
        float expectedAlpha, expectedX;
    };
    // The same flag drives the component and the library move, so both must finish during the
    // pause or both must stay at their start.
    for (auto c : {Case{true, 1, 10}, Case{false, 0, 0}}) {
        auto* obj = scene->CreateObject("w");
        auto* panel = obj->AddComponent<UiPanel>();
        auto* fade = obj->AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        fade->ignoreTimeScale = c.ignoreTimeScale;
        Tweening::MoveTo(obj, {10, 0, 0}, 0.5f, "linear", TweenSpace::World, c.ignoreTimeScale);
        // The loop still gets 90 frames of 1/60 s, but scaled time stands still.
        Time::timeScale = 0;
        Run(1.5f);
        Time::timeScale = 1;
        EXPECT_FLOAT_EQ(panel->alpha, c.expectedAlpha) << "ignoreTimeScale " << c.ignoreTimeScale;
        EXPECT_NEAR(obj->transform.position().x, c.expectedX, 1e-4f)
            << "ignoreTimeScale " << c.ignoreTimeScale;
        scene->Destroy(obj);
        // A frame of zero length lets the loop run after the destroy without advancing any tween,
        // before the next case creates its own object.
        loop.Frame(0);
    }
}

TEST_F(Tweens, LibraryMovesAndTurnsInTheAskedSpaceAndCompletesOnce) {
    auto* parent = scene->CreateObject("centre");
    parent->transform.SetPosition({100, 0, 0});
    auto* cam = scene->CreateObject("camera", parent);
    int done = 0;
    TweenOptions o;
    o.easing = "easeOutCubic";
    o.space = TweenSpace::World;
    o.onComplete = [&] { ++done; };
    Tweening::MoveTo(cam, {-0.818f, 1.25f, 0.5f}, 1, o);
    // Turns the parent during the child's world-space move, so the child's local target differs
    // from frame to frame. 450 degrees reads back as 450 - 360 = 90.
    Tweening::RotateBy(parent, {0, 450, 0}, 1, "linear");
    Run(0.5f);
    EXPECT_GT(cam->transform.position().x, -0.818f) << "still on the way";
    Run(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweening::IsTweening(cam));
    // The world target holds even though the parent turned underneath only until the move ended.
    EXPECT_NEAR(parent->transform.localEulerAngles().y, 90, 0.05f) << "450 degrees is one turn and a quarter";

    Tweening::MoveTo(cam, {0, -200, 0}, 0.4f, "easeInOutCubic");
    Tweening::MoveTo(cam, {0, 0, 0}, 0.6f, "easeInOutCubic");  // replaces the first move
    // One second outlasts both durations, so ending at 0 shows that the -200 target did not have
    // the last word.
    Run(1);
    EXPECT_NEAR(cam->transform.localPosition().y, 0, 1e-4f);
    // Bad arguments are refused by the call itself, not on a later frame: no frame runs inside
    // these checks.
    EXPECT_THROW(Tweening::MoveTo(cam, {}, 1, "bouncy"), std::invalid_argument);
    EXPECT_THROW(Tweening::RotateTo(nullptr, {}, 1), std::invalid_argument);
}

}  // namespace
}  // namespace nl
