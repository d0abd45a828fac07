// The showroom in the real window (Xvfb with Mesa's software GL in CI) at the size the run asks for
// (NIGHTLINE_SCREEN, default 1280x720): an owned car, a locked one and the white one, kept as PNG
// artefacts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/cars_menu.h"
#include "garage/showroom.h"
#include "garage_window.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"

namespace nl {
namespace {

struct Shot : test::Picture {
    // Mean brightness of a window, y up.
    float Mean(int cx, int cy, int half) const {
        double s = 0;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = Px(x, y);
                s += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(s / n) : 0;
    }
};

TEST(GarageScreenshot, TheShowroomShowsAnOwnedAndALockedCar) {
    test::GarageWindow win;
    if (!win.Open("Nightline garage test")) return;
    const int w = win.w, h = win.h;
    auto& backend = win.backend;
    MainGarageManager* mg = win.mg;
    auto frames = [&](int n) { win.Frames(n); };
    mg->CallOperation("DisableCareerCreatedParent");
    mg->CallOperation("OpenCars");
    frames(75);
    for (const char* which : {"owned", "locked"}) {
        SCOPED_TRACE(which);
        if (std::string(which) == "locked") {
            mg->CallOperation("NextCar");
            frames(40);
            EXPECT_TRUE(mg->carsMenu->carLockedParent->activeSelf());
        }
        Shot img{test::ShootWindow(
            *backend, "garage_" + std::string(which) + "_" + std::to_string(w) + "x" + std::to_string(h))};
        ASSERT_EQ(img.w, w);
        // The car stands lit against the dark room: its body is brighter than the wall above it.
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam && TheManager::carObject);
        const Vec3 car =
            cam->WorldToScreenPoint(TheManager::carObject->transform.position() + Vec3{0, 0.7f, 0});
        ASSERT_GT(car.z, 0);
        const float body = img.Mean(int(car.x), int(car.y), h / 40);
        const float wall = img.Mean(int(car.x), int(h * 0.78f), h / 40);
        EXPECT_GT(body, wall + 15) << "body " << body << " wall " << wall;
    }

    // The white car, for the look of its head lamps on white paint (their flares glow over the bezels,
    // so the picture is judged by eye; the lamps' place is checked in the car's own tests).
    for (int i = 0; i < 8 && mg->showroom->currentCarID != "060"; ++i) {
        mg->CallOperation("NextCar");
        frames(2);
    }
    ASSERT_EQ(mg->showroom->currentCarID, "060");
    frames(40);
    test::ShootWindow(*backend, "garage_white_" + std::to_string(w) + "x" + std::to_string(h));
    SceneManager::Unload();
}

// The car menu of an owned car and the visual menu, once in English and once in Chinese: one language
// on screen at a time, each label within its button.
TEST(GarageScreenshot, TheMenusReadInEachLanguage) {
    test::GarageWindow win;
    if (!win.Open("Nightline garage languages")) return;
    MainGarageManager* mg = win.mg;
    mg->CallOperation("DisableCareerCreatedParent");
    for (const char* menu : {"OpenCars", "OpenVisual"}) {
        mg->CallOperation(menu);
        win.Frames(75);
        Shot shots[2];
        const char* languages[2] = {language::kEnglish, language::kChinese};
        for (int i = 0; i < 2; ++i) {
            mg->CallOperation("SetLanguage", languages[i]);
            win.Frames(40);
            shots[i] = Shot{test::ShootWindow(
                *win.backend, "garage_" + std::string(menu) + "_" + languages[i] + "_" + win.Size())};
            ASSERT_EQ(shots[i].w, win.w);
        }
        // The labels are what changed: the pictures differ.
        long differing = 0;
        for (int y = 0; y < win.h; y += 2)
            for (int x = 0; x < win.w; x += 2)
                differing += std::abs(shots[0].Px(x, y)[0] - shots[1].Px(x, y)[0]) > 40;
        EXPECT_GT(differing, 200) << menu;
    }
    mg->CallOperation("SetLanguage", language::kEnglish);
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
