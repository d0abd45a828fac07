// Each garage editor in the real window (Xvfb, Mesa's software GL) at the size the run asks for
// (NIGHTLINE_SCREEN): once its camera has arrived, what it edits is on screen and under none of the
// garage's widgets, so the player sees the change beside the panel. The pictures are kept as
// artefacts, with metallic white in the showroom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "car/car_records.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "garage/main_garage_manager.h"
#include "garage/showroom.h"
#include "garage_window.h"
#include "hub/the_manager.h"

namespace nl {
namespace {

// The widgets that hide what is behind them: drawn, mostly opaque, smaller than the screen covers.
std::vector<std::pair<std::string, UiRectArea>> Covering(SceneObject* root) {
    std::vector<std::pair<std::string, UiRectArea>> out;
    for (UiSprite* s : root->GetComponentsInChildren<UiSprite>(false)) {
        if (!s->visible() || s->finalAlpha() * s->color.a < 0.3f || s->size.x >= 3000) continue;
        out.emplace_back(s->gameObject->name, s->screenRect());
    }
    return out;
}

struct Editor {
    const char* name;
    std::vector<const char*> operations;  // from the car menu
    // The points of the car it edits, in the world.
    std::function<std::vector<Vec3>(MainGarageManager&)> edits;
};

Vec3 Body(float up) { return TheManager::carObject->transform.position() + Vec3{0, up, 0}; }
std::vector<Vec3> Wheels(MainGarageManager& mg, int count) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i)
        if (SceneObject* w = mg.showroom->currentPartKeeper->wheelPositions[i])
            out.push_back(w->transform.position());
    return out;
}

const Editor kEditors[] = {
    {"paint", {"OpenFullPaint"}, [](MainGarageManager&) { return std::vector{Body(0.7f)}; }},
    {"metal", {"OpenMetal", "OpenFullMetal"}, [](MainGarageManager&) { return std::vector{Body(0.7f)}; }},
    {"rims", {"OpenRims"}, [](MainGarageManager& mg) { return Wheels(mg, 1); }},
    // Both wheels of the near side, whose stance changes.
    {"stance", {"OpenTuningStance"}, [](MainGarageManager& mg) { return Wheels(mg, 4); }},
    {"leds", {"OpenLeds"}, [](MainGarageManager&) { return std::vector{Body(0.1f)}; }},
    {"tint", {"OpenWindowTint"}, [](MainGarageManager&) { return std::vector{Body(1.1f)}; }},
    {"vinyls", {"OpenVinyls"}, [](MainGarageManager&) { return std::vector{Body(0.6f)}; }},
    {"parts", {"OpenParts"}, [](MainGarageManager&) { return std::vector{Body(0.9f)}; }},
    {"upgrades", {"OpenUpgrade"}, [](MainGarageManager&) { return std::vector{Body(0.6f)}; }},
};

TEST(GarageScreenshot, EachEditorFramesWhatItEditsBesideItsPanel) {
    test::GarageWindow win;
    if (!win.Open("Nightline editor framing test")) return;
    MainGarageManager* mg = win.mg;
    mg->CallOperation("DisableCareerCreatedParent");
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        mg->CallOperation("OpenCars");
        test::RunWindowFrames(*win.backend, win.loop, 5, 0);
        for (const char* op : e.operations) mg->CallOperation(op);
        // The camera's move takes a second; only its end is drawn.
        test::RunWindowFrames(*win.backend, win.loop, 80, 1);
        test::ShootWindow(*win.backend, "garage_editor_" + std::string(e.name) + "_" + win.Size());
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam && TheManager::carObject);
        const auto covering = Covering(mg->uiRoot);
        for (const Vec3& p : e.edits(*mg)) {
            const Vec3 at = cam->WorldToScreenPoint(p);
            ASSERT_GT(at.z, 0);
            EXPECT_TRUE(at.x > 0 && at.x < win.w && at.y > 0 && at.y < win.h)
                << "off screen at " << at.x << "," << at.y;
            for (const auto& [name, r] : covering)
                EXPECT_FALSE(r.Contains({at.x, at.y})) << "under " << name << " at " << at.x << "," << at.y;
        }
    }
    SceneManager::Unload();
}

// Chrome, white metal, in the showroom mirrors the bright room: light and neutral, not the night's
// grey-blue.
TEST(GarageScreenshot, MetallicWhiteReadsAsMetal) {
    test::GarageWindow win;
    if (!win.Open("Nightline metal test")) return;
    MainGarageManager* mg = win.mg;
    mg->CallOperation("DisableCareerCreatedParent");
    mg->CallOperation("OpenCars");
    test::RunWindowFrames(*win.backend, win.loop, 5, 0);
    mg->CallOperation("OpenMetal");
    mg->CallOperation("OpenFullMetal");
    mg->CallOperation("MetalSwatch", "5");  // chrome, previewed on the car
    test::RunWindowFrames(*win.backend, win.loop, 80, 1);
    const test::Picture img = test::ShootWindow(*win.backend, "garage_metallic_white_" + win.Size());
    ASSERT_EQ(img.w, win.w);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam && TheManager::carObject);
    // Round the doors: much of the body is light and neutral, as polished white metal in a lit room.
    const Vec3 c = cam->WorldToScreenPoint(Body(0.45f));
    ASSERT_GT(c.z, 0);
    int silver = 0, n = 0;
    const int half = win.h / 10;
    for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
        for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
            const unsigned char* p = img.Px(x, y);
            ++n;
            silver += (p[0] + p[1] + p[2]) / 3 > 150 && std::abs(p[2] - p[0]) < 30;
        }
    ASSERT_GT(n, 0);
    EXPECT_GT(silver, n / 8) << silver << " of " << n << " pixels round the doors read as light metal";
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
