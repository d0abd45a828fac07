// The rim editor and the parts menu in the real window (Xvfb, Mesa's software GL) at the size the run
// asks for (NIGHTLINE_SCREEN): a rim previewed on the shown car, and a hood and a spoiler fitted by
// preview. The pictures are kept as artefacts.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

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
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const std::string& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
    // Spread of brightness in a window (y up): a drawn wheel has light rim and dark tyre in it.
    float Contrast(int cx, int cy, int half) const {
        float lo = 255, hi = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
                const float v = (p[0] + p[1] + p[2]) / 3.0f;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        return hi - lo;
    }
};

TEST(GarageScreenshot, TheRimEditorAndThePartsMenuPreviewOnTheCar) {
    if (!std::getenv("NIGHTLINE_REQUIRE_DISPLAY")) GTEST_SKIP() << "run through garage_screenshot_xvfb";
    int w = 1280, h = 720;
    if (const char* size = std::getenv("NIGHTLINE_SCREEN")) std::sscanf(size, "%dx%d", &w, &h);
    std::string why;
    auto backend = CreateWindowBackend({w, h, false, "Nightline customisation test"}, why);
    ASSERT_TRUE(backend) << why;
    RegisterAllModules();
    test::TempProfile profile;
    Prefs::SetInt("GameStatus", 0);
    Time::Reset();
    GameLoop loop;
    loop.Reset();
    loop.render = [&](Scene& s) { backend->Render(s); };
    SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
    auto* mg = SceneManager::current()->FindComponent<MainGarageManager>();
    ASSERT_TRUE(mg);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            backend->PollEvents();
            loop.Frame(1 / 60.0f);
        }
    };
    const char* d = std::getenv("NIGHTLINE_ARTEFACTS");
    const fs::path dir = d && *d ? fs::path(d) : fs::current_path() / "artefacts";
    fs::create_directories(dir);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto shoot = [&](const std::string& name, Picture& img) {
        const std::string file = (dir / (name + "_" + size + ".png")).string();
        ASSERT_TRUE(backend->SaveScreenshot(file));
        ASSERT_TRUE(img.Load(file));
        ASSERT_EQ(img.w, w);
    };
    mg->CallOperation("DisableCareerCreatedParent");
    mg->CallOperation("OpenCars");
    frames(30);
    mg->CallOperation("OpenPaint");
    frames(20);
    Picture menu;
    shoot("garage_customise_menu", menu);

    // The rim editor, two rims on and one size up from stock.
    mg->CallOperation("OpenRims");
    ASSERT_TRUE(mg->rimsMenu->isOpen());
    mg->CallOperation("NextRim");
    mg->CallOperation("NextRim");
    mg->CallOperation("LargerRimButton");
    frames(80);
    Picture rims;
    shoot("garage_rim_editor", rims);
    // The front-left wheel (the one the editor looks at) is drawn where its mount is.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    SceneObject* mount = mg->showroom->currentPartKeeper->wheelPositions[0];
    const Vec3 at = cam->WorldToScreenPoint(mount->transform.position());
    ASSERT_GT(at.z, 0);
    EXPECT_GT(rims.Contrast(int(at.x), int(at.y), h / 30), 40) << "the wheel at " << at.x << "," << at.y;

    // The parts menu with a hood, then a spoiler, previewed.
    mg->CallOperation("BackButton");
    mg->CallOperation("OpenParts");
    ASSERT_TRUE(mg->partsMenu->isOpen());
    mg->CallOperation("NextPart");
    frames(80);
    Picture hood;
    shoot("garage_parts_hood", hood);
    mg->CallOperation("OpenSpoilers");
    mg->CallOperation("NextPart");
    mg->CallOperation("NextPart");
    frames(80);
    Picture spoiler;
    shoot("garage_parts_spoiler", spoiler);
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
