// The arena with the on-screen controls up, in a window at 1280x720, at a 20:9 phone's 2400x1080 and
// at a 4:3 tablet's 1024x768, under a real GL driver (Xvfb with Mesa llvmpipe). The frames are kept
// as PNGs next to the build.
// Every control must fit the screen, stay clear of the car, of the HUD and of each other, and show
// its picture with white on dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/modules.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/touch_control_set.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/ui_rect.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

struct Image : test::Picture {
    float Brightness(int x, int y) const {
        const unsigned char* p = Px(x, y);
        return (p[0] + p[1] + p[2]) / 3.0f;
    }
    // Shares of the pixels of a rect brighter and darker than the levels.
    std::pair<float, float> Contrast(const UiRectArea& r, float bright, float dark) const {
        int n = 0, b = 0, d = 0;
        for (int y = std::max(0, int(r.min.y)); y < std::min(h, int(r.max.y)); ++y)
            for (int x = std::max(0, int(r.min.x)); x < std::min(w, int(r.max.x)); ++x) {
                const float v = Brightness(x, y);
                ++n, b += v > bright, d += v < dark;
            }
        return {n ? float(b) / n : 0, n ? float(d) / n : 0};
    }
};


bool Overlap(const UiRectArea& a, const UiRectArea& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const UiRectArea& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + ")";
}

class TouchScreenshot : public ::testing::TestWithParam<std::tuple<int, int, int>> {
protected:
    void SetUp() override {
        std::tie(width, height, type) = GetParam();
        test::OpenScreenshotWindow(backend, width, height, "Nightline touch controls test",
                                   "controls_screenshot_xvfb");
        if (!backend) return;
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        Input::Reset();
    }
    void TearDown() override {
        SceneManager::Unload();
        backend.reset();
    }
    void Run(int frames, int drawn) { test::RunWindowFrames(*backend, loop, frames, drawn); }
    Image Shoot(const std::string& name) { return {test::ShootWindow(*backend, name)}; }
    // The car's outline on the screen: the box round its body under the main camera.
    UiRectArea CarOnScreen() {
        const Transform& t = TheManager::carObject->transform;
        UiRectArea r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (float side : {-1.0f, 1.0f})
            for (float up : {0.0f, 1.4f})
                for (float along : {-2.3f, 2.3f}) {
                    const Vec3 p = Camera::main()->WorldToScreenPoint(
                        t.position() + t.right() * (0.95f * side) + t.up() * up + t.forward() * along);
                    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
                    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
                }
        return r;
    }

    int width = 0, height = 0, type = 0;
    test::TempProfile profile;
    std::unique_ptr<Backend> backend;
    GameLoop loop;
};

TEST_P(TouchScreenshot, ArenaWithTheControlsUpKeepsThemLegibleClearOfTheCarAndOnTheScreen) {
    Prefs::SetInt("ShowTouchControls", 1);
    Prefs::SetInt("CurrentControllerType", type);
    SceneManager::LoadSceneNow("Arena");
    Run(90, 0);
    auto* tc = SceneManager::current()->FindComponent<TouchControlSet>();
    ASSERT_TRUE(tc && tc->shown);
    // With the wheel, a finger turns it a quarter round, so the picture must show it turned.
    Vec2 wheelCentre;
    if (type == TouchControlSet::Wheel) {
        auto* wheel = tc->gameObject->FindChild("Controls/Steering/steeringWheel");
        ASSERT_TRUE(wheel);
        wheelCentre = wheel->GetComponent<UiRect>()->screenRect().center();
        const float r = 100 * height / 720.0f;
        Input::Pointer(0, wheelCentre + Vec2{0, r}, TouchPhase::Began);
        Run(2, 0);
        Input::Pointer(0, wheelCentre + Vec2{r * 0.7071f, r * 0.7071f}, TouchPhase::Moved);
        Run(2, 0);
        Input::Pointer(0, wheelCentre + Vec2{r, 0}, TouchPhase::Moved);
        Run(2, 0);
    }
    Run(2, 2);
    const char* kinds[] = {"arrows", "wheel", "tilt"};
    const Image img = Shoot("touch_controls_" + std::string(kinds[type]) + "_" + std::to_string(width) + "x" +
                            std::to_string(height));
    ASSERT_EQ(img.w, width);
    ASSERT_EQ(img.h, height);
    Scene& scene = *SceneManager::current();
    ASSERT_TRUE(TheManager::carObject);
    if (type == TouchControlSet::Wheel) {
        // The wheel's orange top mark has moved round to the right of its centre.
        ASSERT_NEAR(tc->steeringWheel->wheelAngle, 90, 1);
        double sumX = 0, sumY = 0;
        int n = 0;
        const float reach = 130 * height / 720.0f;
        for (int y = int(wheelCentre.y - reach); y < int(wheelCentre.y + reach); ++y)
            for (int x = std::max(0, int(wheelCentre.x - reach)); x < int(wheelCentre.x + reach); ++x) {
                const unsigned char* p = &img.px[(static_cast<size_t>(img.h - 1 - y) * img.w + x) * 3];
                if (p[0] > 200 && p[1] > 90 && p[1] < 190 && p[2] < 90) sumX += x, sumY += y, ++n;
            }
        ASSERT_GT(n, 20) << "the top mark shows";
        EXPECT_GT(sumX / n - wheelCentre.x, 80 * height / 720.0f) << "the mark turned to the right";
        EXPECT_NEAR(sumY / n, wheelCentre.y, 20 * height / 720.0f);
    }

    // The controls of this set: every touch area and picture that shows.
    struct Control {
        std::string name;
        UiRectArea touch, picture;
    };
    std::vector<Control> shown;
    const std::vector<std::string> names = {"Pedals/gasButton", "Pedals/brakeButton",
                                            "Pedals/handBrakeButton", "NosPivot/nosButton",
                                            "NosPivot/repairButton"};
    const std::vector<std::string> sets[] = {
        {"Arrows/leftButton", "Arrows/rightButton"}, {"Steering/steeringWheel"}, {"Tilt/tiltSteering/Icon"}};
    std::vector<std::string> all = names;
    all.insert(all.end(), sets[type].begin(), sets[type].end());
    for (const auto& n : all) {
        SceneObject* o = tc->gameObject->FindChild("Controls/" + n);
        ASSERT_TRUE(o && o->activeInHierarchy()) << n;
        SceneObject* pic = o->FindChild("Pivot/Picture");
        if (!pic) pic = o->FindChild("Picture");
        if (!pic) pic = o;
        shown.push_back(
            {n, o->GetComponent<UiRect>()->screenRect(), pic->GetComponent<UiRect>()->screenRect()});
    }

    const UiRectArea screen{{0, 0}, {float(width), float(height)}};
    const UiRectArea car = CarOnScreen();
    ASSERT_TRUE(Overlap(car, screen)) << "the car is in view " << Describe(car);
    std::vector<UiRectArea> hud;
    for (const char* path : {"Speedometer", "Help", "Nitro"})
        if (SceneObject* o = scene.Find("ArenaHud") ? scene.Find("ArenaHud")->FindChild(path) : nullptr)
            if (auto* r = o->GetComponent<UiRect>()) hud.push_back(r->screenRect());
    EXPECT_EQ(hud.size(), 3u);
    const float unit = height / 720.0f;  // screen pixels per layout unit
    for (size_t i = 0; i < shown.size(); ++i) {
        const Control& c = shown[i];
        EXPECT_TRUE(c.touch.min.x >= 0 && c.touch.min.y >= 0 && c.touch.max.x <= width &&
                    c.touch.max.y <= height)
            << c.name << " leaves the screen: " << Describe(c.touch);
        EXPECT_FALSE(Overlap(c.touch, car))
            << c.name << " " << Describe(c.touch) << " covers the car " << Describe(car);
        for (const auto& h : hud) EXPECT_FALSE(Overlap(c.touch, h)) << c.name << " covers the HUD";
        for (size_t k = i + 1; k < shown.size(); ++k)
            EXPECT_FALSE(Overlap(c.touch, shown[k].touch)) << c.name << " overlaps " << shown[k].name;
        // Big enough for a thumb: at least 80 layout units (about 9 mm on a 6-inch phone) each way.
        EXPECT_GE(c.touch.size().x, 80 * unit - 1) << c.name;
        EXPECT_GE(c.touch.size().y, 80 * unit - 1) << c.name;
        // Legible: white strokes on the dark night, both in the picture's own rect.
        const auto [bright, dark] = img.Contrast(c.picture, 170, 60);
        EXPECT_GT(bright, 0.05f) << c.name << " shows too little of its white picture";
        EXPECT_GT(dark, 0.2f) << c.name << " has no dark ground to stand out from";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchScreenshot,
                         ::testing::Values(std::make_tuple(1280, 720, 0), std::make_tuple(1280, 720, 1),
                                           std::make_tuple(2400, 1080, 0), std::make_tuple(2400, 1080, 1),
                                           std::make_tuple(2400, 1080, 2), std::make_tuple(1024, 768, 1)));

}  // namespace
}  // namespace nl
