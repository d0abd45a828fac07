// The rim editor and the parts menu in the real window (Xvfb, Mesa's software GL) at the size the run
// asks for (NIGHTLINE_SCREEN): a rim previewed on the shown car, and a hood and a spoiler fitted by
// preview. The pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/modules.h"
#include "car/car_records.h"
#include "engine/game_loop.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/body_parts_menu.h"
#include "garage/menus/rims_menu.h"
#include "garage/showroom.h"
#include "garage_window.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"

namespace nl {
namespace {

// Spread of brightness in a window (y up): a drawn wheel has light rim and dark tyre in it.
float Contrast(const test::Picture& img, int cx, int cy, int half) {
    float lo = 255, hi = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
            const unsigned char* p = img.Px(x, y);
            const float v = (p[0] + p[1] + p[2]) / 3.0f;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

TEST(GarageScreenshot, TheRimEditorAndThePartsMenuPreviewOnTheCar) {
    test::GarageWindow win;
    if (!win.Open("Nightline customisation test")) return;
    const int w = win.w, h = win.h;
    auto& backend = win.backend;
    MainGarageManager* mg = win.mg;
    auto frames = [&](int n) { win.Frames(n); };
    const std::string size = win.Size();
    auto shoot = [&](const std::string& name) {
        test::Picture img = test::ShootWindow(*backend, name + "_" + size);
        EXPECT_EQ(img.w, w);
        return img;
    };
    mg->CallOperation("DisableCareerCreatedParent");
    mg->CallOperation("OpenCars");
    frames(30);
    mg->CallOperation("OpenVisual");
    frames(20);
    shoot("garage_customise_menu");

    // The rim editor, two rims on and one size up from stock.
    mg->CallOperation("OpenRims");
    ASSERT_TRUE(mg->rimsMenu->isOpen());
    mg->CallOperation("NextRim");
    mg->CallOperation("NextRim");
    mg->CallOperation("LargerRimButton");
    frames(80);
    const test::Picture rims = shoot("garage_rim_editor");
    ASSERT_EQ(rims.w, w);
    // The front-left wheel (the one the editor looks at) is drawn where its mount is.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    SceneObject* mount = mg->showroom->currentPartKeeper->wheelPositions[0];
    const Vec3 at = cam->WorldToScreenPoint(mount->transform.position());
    ASSERT_GT(at.z, 0);
    EXPECT_GT(Contrast(rims, int(at.x), int(at.y), h / 30), 40) << "the wheel at " << at.x << "," << at.y;

    // The parts menu with a hood, then a spoiler, previewed.
    mg->CallOperation("BackButton");
    mg->CallOperation("OpenParts");
    ASSERT_TRUE(mg->partsMenu->isOpen());
    mg->CallOperation("NextPart");
    frames(80);
    shoot("garage_parts_hood");
    mg->CallOperation("OpenSpoilers");
    mg->CallOperation("NextPart");
    mg->CallOperation("NextPart");
    frames(80);
    shoot("garage_parts_spoiler");
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
