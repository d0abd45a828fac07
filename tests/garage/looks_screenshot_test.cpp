// One car stock and then customised through the garage's menus (paint, hood metal, rims, vinyl,
// stance, LEDs, window tint), in the showroom and driven out into the world, in the real window (Xvfb
// with Mesa's software GL) at the size the run asks for. The pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/modules.h"
#include "car/car_camera.h"
#include "engine/component.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/purchase_flow.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

struct Shot : test::Picture {
    // Mean red, green and blue of a square window around (cx, cy), y up.
    Vec3 Mean(int cx, int cy, int half) const {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = Px(x, y);
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++n;
            }
        if (!n) return {};
        return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                static_cast<float>(sum[2] / n)};
    }
};

float Brightness(const Vec3& c) { return (c.x + c.y + c.z) / 3; }

class LooksRun {
public:
    LooksRun(int w, int h) : w(w), h(h) {
        test::OpenScreenshotWindow(backend, w, h, "Nightline looks test", "garage_screenshot_xvfb");
        loop.Reset();
    }
    // Steps frames; only the last few are drawn, which is all a picture needs.
    void Frames(int n) { test::RunWindowFrames(*backend, loop, n, std::min(n, 3)); }
    MainGarageManager* Garage() {
        Scene* s = SceneManager::current();
        return s ? s->FindComponent<MainGarageManager>() : nullptr;
    }
    // As the input script's click: the active, enabled button on the object of that name.
    void Click(const std::string& name) {
        SceneObject* o = SceneManager::current()->Find(name);
        ASSERT_TRUE(o) << name;
        Clickable* button = nullptr;
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Clickable*>(c.get()); b && c->isActiveAndEnabled() && b->CanClick())
                button = b;
        ASSERT_TRUE(button) << "no active, enabled button on " << name;
        button->Click();
        Frames(2);
    }
    void Call(const std::string& op, const std::string& arg = "") {
        Garage()->CallOperation(op, arg);
        Frames(2);
    }
    // The install button of the open editor, then the confirmation's yes.
    void Buy(const std::string& installButton) {
        const int cash = Prefs::GetInt("Cash");
        Click(installButton);
        ASSERT_TRUE(Garage()->purchase->open()) << installButton;
        Click("BuyYes");
        EXPECT_LT(Prefs::GetInt("Cash"), cash) << installButton << " was charged";
    }
    // Leaves the garage for the world by the drive menu and waits for the world's car.
    void Drive() {
        Call("OpenFirstMenu");
        Click("DriveButton");
        Click("FreeModeButton");
        for (int i = 0; i < 600 && !(SceneManager::current() && SceneManager::current()->name == "Freeroam" &&
                                     TheManager::carObject);
             ++i)
            test::RunWindowFrames(*backend, loop, 1, 0);
        ASSERT_EQ(SceneManager::current()->name, "Freeroam");
        Frames(120);
    }
    // The world's chase camera stands aside: a view of the car from front three quarters.
    void FrontView() {
        if (TheManager::carCamera) TheManager::carCamera->SetEnabled(false);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam && TheManager::carObject);
        const Transform& car = TheManager::carObject->transform;
        cam->gameObject->transform.SetPosition(car.TransformPoint({3.2f, 1.3f, 4.2f}));
        cam->gameObject->transform.LookAt(car.TransformPoint({0, 0.45f, 0}));
        Frames(3);
    }
    Shot Take(const std::string& name) {
        Shot img;
        static_cast<test::Picture&>(img) =
            test::ShootWindow(*backend, name + "_" + std::to_string(w) + "x" + std::to_string(h));
        return img;
    }
    // Where a point of the car (in its own frame) lands on the screen.
    Vec3 OnScreen(const Vec3& local) const {
        Camera* cam = Camera::main();
        if (!cam || !TheManager::carObject) return {-1, -1, -1};
        return cam->WorldToScreenPoint(TheManager::carObject->transform.TransformPoint(local));
    }

    int w, h;
    std::unique_ptr<Backend> backend;
    GameLoop loop;
};

TEST(GarageScreenshot, TheSameCarStockAndCustomisedInTheGarageAndTheWorld) {
    int w = 1280, h = 720;
    if (const char* size = std::getenv("NIGHTLINE_SCREEN")) std::sscanf(size, "%dx%d", &w, &h);
    RegisterAllModules();
    test::TempProfile profile;
    Time::Reset();
    Physics::Reset();
    TheManager::Reset();
    LooksRun run(w, h);
    if (!run.backend) return;
    SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
    ASSERT_TRUE(run.Garage());
    run.Frames(3);
    run.Click("DisableCareerCreatedParent");
    Prefs::SetInt("Cash", 10000000);

    // Points of the car in its own frame: the door, the ground beside the sill, the side window.
    const Vec3 door{0.85f, 0.55f, 0}, window{0.7f, 1.05f, -0.3f};
    struct Look {
        Vec3 door;
        float glow;  // the less of red and blue over green (pink) on the ground beside the car
        Vec3 window;
        float cabinShows;  // how much the side window changes when the cabin behind it is hidden
    };
    // Takes the picture and reads the car's door, the glow beside it and its side window.
    auto measure = [&](const std::string& name) {
        const Shot s = run.Take(name);
        const int half = h / 90;
        auto at = [&](const Vec3& p) {
            const Vec3 q = run.OnScreen(p);
            EXPECT_GT(q.z, 0) << name;
            return s.Mean(static_cast<int>(q.x), static_cast<int>(q.y), half);
        };
        // The glow: the pinkest spot on the ground round the car's footprint.
        float glow = -1000;
        for (float x = -1.15f; x < 1.2f; x += 0.23f)
            for (float z = -2.6f; z < 2.7f; z += 0.26f) {
                const Vec3 q = run.OnScreen({x, 0.02f, z});
                const Vec3 c = s.Mean(static_cast<int>(q.x), static_cast<int>(q.y), 2);
                glow = std::max(glow, std::min(c.x, c.z) - c.y);
            }
        // The same view with the cabin hidden: clear glass shows the change, a dark tint covers it.
        SceneObject* cabin =
            TheManager::carObject ? TheManager::carObject->FindChild("Body/Shell/Cabin") : nullptr;
        EXPECT_TRUE(cabin) << name;
        const Vec3 seen = at(window);
        if (!cabin) return Look{at(door), glow, seen, 0};
        cabin->SetActive(false);
        run.Frames(1);
        const Shot bare = run.Take(name + "_no_cabin");
        cabin->SetActive(true);
        const Vec3 q = run.OnScreen(window);
        const Vec3 d = bare.Mean(static_cast<int>(q.x), static_cast<int>(q.y), half) - seen;
        return Look{at(door), glow, seen, d.Magnitude()};
    };
    auto garageShot = [&](const char* name) {
        run.Call("OpenCars");
        run.Frames(90);
        // The turntable holds still for the picture.
        MainGarageManager* mg = run.Garage();
        const float speed = mg->turntableSpeed;
        mg->turntableSpeed = 0;
        run.Frames(2);
        const Look l = measure(name);
        mg->turntableSpeed = speed;
        return l;
    };
    // The stock red door turns to the blue of the vinyl; the glow is pink beside the sill; the dark
    // tint covers the cabin the stock glass shows.
    auto compare = [](const Look& stock, const Look& custom, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_GT(custom.door.z - custom.door.x, stock.door.z - stock.door.x + 20)
            << "door " << stock.door.x << "," << stock.door.z << " then " << custom.door.x << ","
            << custom.door.z;
        EXPECT_GT(custom.glow, stock.glow + 15) << "glow " << stock.glow << " then " << custom.glow;
        EXPECT_LT(custom.cabinShows, stock.cabinShows * 0.6f)
            << "the cabin through the window changes it by " << stock.cabinShows << " then "
            << custom.cabinShows << " (window " << Brightness(stock.window) << " then "
            << Brightness(custom.window) << ")";
    };

    const Look stock = garageShot("looks_garage_stock");
    run.Drive();
    run.Take("looks_world_stock");
    run.FrontView();
    const Look worldStock = measure("looks_world_stock_front");

    // Back in the garage, the same car through the menus.
    SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
    run.Frames(30);
    run.Click("OpenCarsButton");
    run.Click("OpenVisualButton");
    run.Call("OpenFullPaint");
    run.Call("PaintSwatch", "6");  // full body, deep blue paint
    run.Buy("InstallButton");
    run.Call("OpenHoodMetal");
    run.Call("MetalSwatch", "5");  // a chrome hood
    run.Buy("InstallButton");
    run.Call("OpenRimMetal");
    run.Call("MetalSwatch", "4");  // gold rims
    run.Buy("InstallButton");
    run.Click("BackButtonObject");  // the metal list back to the visual menu
    run.Click("OpenRimsButton");
    for (int i = 0; i < 3; ++i) run.Click("RimSelectorDownArrow");
    run.Buy("RimInstallButton");
    EXPECT_NE(Prefs::GetString("010CurrentRimID"), "010") << "another rim is fitted";
    run.Click("VinylsButton");
    run.Click("OpenPlainVinylsButton");
    run.Click("SelectorDownArrow");
    run.Click("SelectorDownArrow");  // the diagonal stripes
    run.Call("VinylSwatch", "5");
    run.Frames(70);
    run.Take("looks_vinyl_editor");
    run.Buy("VinylInstallButton");  // fitted: back to the visual menu
    run.Click("LedsButton");
    run.Call("LedSwatch", "8");  // pink underglow
    run.Frames(70);
    run.Take("looks_led_editor");
    run.Buy("LedInstallButton");
    run.Click("WindowTintButton");
    run.Call("SetSaturationBrightness", "0,0.05");  // smoked glass
    run.Call("SetWindowTint", "1");
    run.Frames(70);
    run.Take("looks_tint_editor");
    run.Buy("TintInstallButton");
    run.Frames(70);
    run.Take("looks_customisation_menu");
    run.Click("StanceButton");
    run.Call("SetStance", "0.6 0");
    run.Buy("StanceInstallButton");
    run.Click("BackButtonObject");
    EXPECT_EQ(Prefs::GetString("010CurrentVinylName"), "002");
    EXPECT_EQ(Prefs::GetInt("010CarLedEnabled"), 1);

    compare(stock, garageShot("looks_garage_custom"), "garage");
    run.Drive();
    run.Take("looks_world_custom");
    run.FrontView();
    compare(worldStock, measure("looks_world_custom_front"), "world");
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
