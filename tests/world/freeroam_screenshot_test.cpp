// The free-roam world through the window renderer (Xvfb, llvmpipe): the city at night with traffic
// and the HUD, each other area, the pause screen with its map, the minimap, the cinematic view and a
// starter's offer, kept as pictures in the artefacts folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"
#include "world/areas/shop_icons.h"
#include "world/areas/world_areas.h"
#include "world/challenges/event_properties.h"
#include "world/menu_controller.h"
#include "world/pause/pause_menu.h"
#include "world/world_hub.h"
#include "world_window.h"

namespace nl::test {
namespace {

// How many distinct grey levels (in steps of 8) and how bright the picture is: a blank or black frame
// has very few of either.
void Measure(const Picture& img, int& levels, double& mean) {
    ASSERT_FALSE(img.px.empty());
    const int w = img.w, h = img.h;
    const unsigned char* px = img.px.data();
    std::set<int> seen;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            const int lum = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            seen.insert(lum / 8);
            sum += lum;
            ++count;
        }
    levels = static_cast<int>(seen.size());
    mean = sum / count;
}

// A picture of the window kept under name: neither a flat nor a black frame.
void Shoot(Backend& backend, const std::string& name) {
    int levels = 0;
    double mean = 0;
    Measure(ShootWindow(backend, name), levels, mean);
    EXPECT_GT(levels, 12) << name << ": the picture is nearly flat";
    EXPECT_GT(mean, 12) << name << ": the picture is nearly black";
}

TEST(RenderScreenshotWorld, TheCityWithTrafficAndEachOtherArea) {
    WorldWindow win;
    if (!win.Open(1280, 720, "Nightline world test", "world_screenshot_xvfb", /*traffic=*/true)) return;
    auto& backend = win.backend;
    MenuController* mc = win.mc;
    auto frames = [&](int n) { win.Frames(n); };
    auto shoot = [&](const char* name) { Shoot(*backend, name); };
    auto place = [&](Vec3 p, float yaw) {
        Rigidbody* rb = TheManager::carController->rigid();
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Euler(0, yaw, 0));
        rb->MovePosition(p);
        mc->resetingCar = true;  // a placement, not a jump
        frames(3);
        mc->pause->UseTPSCamera();  // the chase camera starts again behind the car
    };
    // The city: a few seconds down the boulevard among the traffic.
    Input::SetAxis("Vertical", 1);
    frames(200);
    Input::SetAxis("Vertical", 0.3f);
    frames(60);
    EXPECT_EQ(mc->TrafficCount(), 30);
    shoot("world_city_traffic");
    Input::SetAxis("Vertical", 0);
    // The port: the quay road among the containers and cranes.
    mc->areas->EnablePort();
    mc->areas->DisableCity();
    place({980, 1, -830}, 90);
    frames(90);
    shoot("world_port");
    // The airport: the runway towards the terminal.
    mc->areas->EnableAirport();
    mc->areas->DisablePort();
    place({880, 1, 940}, 90);
    frames(90);
    shoot("world_airport");
    // The countryside, spawned on first entry: a dirt track in the hills.
    mc->areas->EnableOffroad();
    mc->areas->DisableAirport();
    place({-820, 14, 470}, 40);
    frames(120);
    shoot("world_countryside");
    TheManager::trafficMode = false;
    SceneManager::Unload();
}

// The pause screen over the blurred still of the world, its map with every starter's cursor and one
// information panel open; the minimap with the cursors near the car; the cinematic view; a starter's
// offer with the challenge title under the wallet bar. At a laptop's and a wide phone's size.
class WorldStillScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WorldStillScreenshot, PauseMapMiniMapCinematicAndOffer) {
    const auto [w, h] = GetParam();
    WorldWindow win;
    if (!win.Open(w, h, "Nightline world test", "world_still_screenshot_xvfb")) return;
    auto& backend = win.backend;
    Scene& scene = *win.scene;
    MenuController* mc = win.mc;
    auto frames = [&](int n) { win.Frames(n); };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto shoot = [&](const std::string& name) { Shoot(*backend, name + "_" + size); };
    // Down the boulevard a little: the minimap shows the starters round the spawn.
    Input::SetAxis("Vertical", 1);
    frames(150);
    Input::SetAxis("Vertical", 0);
    frames(30);
    shoot("world_minimap");
    // By the car shop the welcome message sends the player to: its badge on the minimap, its sign
    // over the entrance ahead.
    {
        Rigidbody* rb = TheManager::carController->rigid();
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Euler(0, 90, 0));
        rb->MovePosition({-660, 1, -830.5f});
        mc->resetingCar = true;  // a placement, not a jump
        frames(3);
        mc->pause->UseTPSCamera();
        frames(40);
        auto* shop = scene.Find("CarShop")->GetComponent<ShopIconSpawner>();
        ASSERT_TRUE(shop->cursorForMiniMap);
        EXPECT_TRUE(shop->cursorForMiniMap->activeInHierarchy());
        shoot("world_minimap_car_shop");
    }
    // Paused: the still picture, the map with its cursors and a time trial's panel open.
    mc->CallOperation("PauseGame");
    frames(3);
    EXPECT_FALSE(WorldHub::mainGamePlayCam->enabled());
    SceneObject* info = scene.Find("MapInfo_TimeTrial0");
    ASSERT_TRUE(info);
    info->GetComponent<UiButton>()->Click();
    frames(30);
    shoot("world_pause_map");
    mc->CallOperation("PlayGame");
    frames(10);
    // The cinematic view, one shot and the cut to the next.
    mc->CallOperation("UseCinematicCamera");
    frames(20);
    shoot("world_cinematic");
    mc->CallOperation("ChangeCinematicCameraPosition");
    frames(80);
    shoot("world_cinematic_next");
    mc->CallOperation("UseTPSCamera");
    // A time trial started: its title and dashboard sit under the world's wallet bar.
    EventProperties* tt = nullptr;
    for (EventProperties* e : WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>())
        if (e->eventType == "TimeTrial" && !tt) tt = e;
    ASSERT_TRUE(tt);
    Prefs::SetInt("Cash", 5000);
    mc->triggerObject = tt->gameObject;
    mc->ActivateEventTriggerParent();
    frames(10);
    shoot("world_offer");
    mc->CallOperation("ActivateAcceptBetParent");
    frames(10);
    mc->CallOperation("StartEvent");
    frames(300);
    shoot("world_challenge_title");
    SceneManager::Unload();
}

// The driving HUD, the pause settings with the language buttons and a starter's offer in English and in
// Chinese, switched in the settings as a player does.
TEST_P(WorldStillScreenshot, TheHudInEitherLanguage) {
    const auto [w, h] = GetParam();
    WorldWindow win;
    if (!win.Open(w, h, "Nightline world test", "world_still_screenshot_xvfb")) return;
    auto& backend = win.backend;
    MenuController* mc = win.mc;
    auto frames = [&](int n) { win.Frames(n); };
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto shoot = [&](const std::string& name) { Shoot(*backend, name + "_" + size); };
    EventProperties* tt = nullptr;
    for (EventProperties* e : WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>())
        if (e->eventType == "TimeTrial" && !tt) tt = e;
    ASSERT_TRUE(tt);
    Prefs::SetInt("Cash", 5000);
    Input::SetAxis("Vertical", 1);
    frames(120);
    Input::SetAxis("Vertical", 0);
    for (const char* language : {language::kEnglish, language::kChinese}) {
        const std::string lang = language;
        mc->CallOperation("PauseGame");
        mc->CallOperation("OpenPauseSettings");
        frames(3);
        SceneObject* choice =
            mc->widgets.Find(lang == language::kEnglish ? "EnglishButton" : "ChineseButton");
        ASSERT_TRUE(choice);
        choice->GetComponent<UiButton>()->Click();
        frames(10);
        shoot("world_pause_settings_" + lang);
        mc->CallOperation("OpenPauseGeneral");
        frames(3);
        shoot("world_pause_" + lang);
        mc->CallOperation("PlayGame");
        frames(30);
        shoot("world_hud_" + lang);
        mc->triggerObject = tt->gameObject;
        mc->ActivateEventTriggerParent();
        frames(10);
        shoot("world_offer_" + lang);
        mc->CancelEventTrigger();
        frames(5);
    }
    SceneManager::Unload();
    Strings::Use(language::kEnglish);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldStillScreenshot, ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

}  // namespace
}  // namespace nl::test
