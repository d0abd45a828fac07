// A time trial running on the arena in a real window (Xvfb with Mesa in CI): the dashboard's clock
// and checkpoint counter and the marker ahead, kept as PNGs at 1280 x 720 and 2400 x 1080; the first
// challenge in the world; and each kind's starter on the road at night, a parkour course and a TNT crate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "../world_window.h"
#include "arena_challenge_fixture.h"
#include "car/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/platform/backend.h"
#include "engine/screen.h"
#include "support/screenshot_window.h"
#include "world/areas/world_areas.h"
#include "world/challenges/world_challenges.h"
#include "world/pause/pause_menu.h"

namespace nl::test {
namespace {

class ChallengeScreenshot : public ArenaChallenge, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChallengeScreenshot, ATimeTrialRunsWithItsDashboard) {
    const auto [w, h] = GetParam();
    std::unique_ptr<Backend> backend;
    OpenScreenshotWindow(backend, w, h, "Nightline challenge test", "challenge_screenshot_xvfb");
    if (!backend) return;
    Write("Events/EventStarters/0/TimeTrial/0",
          "{\"name\":\"TimeTrialStarter\",\"position\":[0,0,40],\"children\":[{\"name\":\"Trigger\",\"tag\":\"event\","
          "\"position\":[0,0.6,0],\"components\":[{\"type\":\"EventProperties\",\"eventType\":\"TimeTrial\",\"eventNo\":"
          "\"0\",\"time\":60,\"winCash\":300,\"loseCash\":100},{\"type\":\"BoxCollider\",\"isTrigger\":true,\"center\":"
          "[0,1,0],\"size\":[10,3,10]}]}]}");
    Write("Events/0/TimeTrials/0_TimeTrial",
          "{\"name\":\"Course\",\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[\"A\",\"B\",\"C\"]}],"
          "\"children\":[{\"name\":\"A\",\"position\":[0,0,200]},{\"name\":\"B\",\"position\":[0,0,400]},{\"name\":"
          "\"C\",\"position\":[0,0,600]}]}");
    loop.render = [&](Scene& s) { backend->Render(s); };
    Start();
    ASSERT_TRUE(RunUntil([&] { return runner->state() == ChallengeRunner::State::Running; }, 30));
    RunUntil([&] { return Vec3::Distance(TheManager::carObject->transform.position(), {0, 0, 120}) < 10; }, 20);
    backend->PollEvents();
    Frames(2);
    const Picture shot = ShootWindow(*backend, "challenge_time_trial_" + std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(host.hud.Text("currentDashboardTitleLabel"), "TIME TRIAL");
    EXPECT_NE(host.hud.Text("timeTrialTimerLabel"), "01:00:00");  // the clock runs
    EXPECT_TRUE(host.hud.Shown("timeTrialDashboardParent"));
    // The title's yellow letters at the top centre of the picture.
    ASSERT_FALSE(shot.px.empty());
    const int iw = shot.w, ih = shot.h;
    const unsigned char* px = shot.px.data();
    int yellow = 0;
    for (int y = 0; y < ih / 8; ++y)
        for (int x = iw * 3 / 8; x < iw * 5 / 8; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * iw + x) * 3;
            yellow += p[0] > 180 && p[1] > 150 && p[2] < 120;
        }
    EXPECT_GT(yellow, 100) << "the dashboard title is drawn";
    SceneManager::Unload();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChallengeScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// The first challenge of a fresh profile in the free-roam world, driven by the autopilot, with the
// world's HUD and the challenge dashboard over it.
TEST(ChallengeScreenshotFreeroam, TheFirstChallengeRunsInTheCityAtNight) {
    std::unique_ptr<Backend> backend;
    OpenScreenshotWindow(backend, 1280, 720, "Nightline challenge test", "challenge_screenshot_xvfb");
    if (!backend) return;
    RegisterAllModules();
    TempProfile profile;
    Time::Reset();
    Physics::Reset();
    GameLoop loop;
    loop.Reset();
    loop.render = [&](Scene& s) { backend->Render(s); };
    Scene& scene = SceneManager::LoadSceneNow("Freeroam");
    auto* world = scene.FindComponent<WorldChallenges>();
    ASSERT_NE(world, nullptr);
    world->EnableAutopilot();
    int frames = 0;
    while (world->runner->state() != ChallengeRunner::State::Running && frames++ < 60 * 60)
        RunWindowFrames(*backend, loop, 1);
    ASSERT_EQ(world->runner->state(), ChallengeRunner::State::Running);
    RunWindowFrames(*backend, loop, 60 * 6);
    const Picture shot = ShootWindow(*backend, "challenge_freeroam_first");
    EXPECT_FALSE(world->host.hud.Text("currentDashboardTitleLabel").empty());
    // Not covered by the start's fader any more: the night city shows round the dashboard.
    ASSERT_FALSE(shot.px.empty());
    const int w = shot.w, h = shot.h;
    const unsigned char* px = shot.px.data();
    long lit = 0;
    for (int y = h / 3; y < h; y += 4)
        for (int x = 0; x < w; x += 4) lit += (px[(static_cast<size_t>(y) * w + x) * 3 + 1] > 40);
    EXPECT_GT(lit, 2000) << "the picture below the dashboard is dark";
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// Each kind's glow in its map colour (world/tools/challenge_kinds.py); lit windows and street lamps
// are warm and pale, so these are told apart by which channels lead.
using Like = bool (*)(int r, int g, int b);
bool TimeTrialCyan(int r, int g, int b) { return b > 150 && g > b / 2 && r < b / 2; }
bool ParkourOrange(int r, int g, int b) { return r > 150 && g > r * 2 / 5 && g < r * 18 / 25 && b < g * 2 / 5; }
bool SmashRed(int r, int g, int b) { return r > 150 && g < r * 2 / 5 && b < r * 2 / 5; }
bool DriftMagenta(int r, int g, int b) { return r > 130 && b > 130 && g < std::min(r, b) * 3 / 5; }
bool CameraYellow(int r, int g, int b) { return r > 150 && g > r * 39 / 50 && b < g * 9 / 20; }

struct Kind {
    const char* starter;
    const char* picture;
    Like like;
};
const Kind kKinds[] = {{"TimeTrial0", "time_trial", TimeTrialCyan}, {"Parkour0", "parkour", ParkourOrange},
                       {"StreetShow0", "street_show", SmashRed}, {"DriftExtreme0", "drift", DriftMagenta},
                       {"SpeedCamera0", "speed_camera", CameraYellow}};

class ChallengeScreenshotStarters : public ::testing::TestWithParam<std::pair<int, int>> {};

// The chase camera 60 m before a starter of each kind, at night: each glows in its own kind's colour
// where it stands, more than in any other kind's; and a parkour course and a TNT crate up close.
TEST_P(ChallengeScreenshotStarters, EachKindReadsInItsOwnColourFromTheRoad) {
    const auto [w, h] = GetParam();
    const std::string suffix = std::string("_").append(std::to_string(w)).append("x").append(std::to_string(h));
    WorldWindow win;
    if (!win.Open(w, h, "Nightline challenge test", "challenge_screenshot_xvfb")) return;
    Scene& scene = *win.scene;
    MenuController* mc = win.mc;
    for (auto on : {&WorldAreas::EnableCity, &WorldAreas::EnablePort, &WorldAreas::EnableAirport})
        ((*mc->areas).*on)();
    auto standBefore = [&](const Vec3& at, float yaw, float back) { win.StandBefore(at, yaw, back); };
    auto onScreen = [&](const Picture& img, const Vec3& p, int& x, int& y) {
        const Vec3 s = Camera::main()->WorldToScreenPoint(p);
        x = static_cast<int>(s.x * img.w / w), y = static_cast<int>(s.y * img.h / h);
        return s.z > 0;
    };
    for (const Kind& k : kKinds) {
        SceneObject* starter = scene.Find(k.starter);
        ASSERT_TRUE(starter) << k.starter << " is not placed";
        const Vec3 at = starter->transform.position();
        standBefore(at, starter->transform.eulerAngles().y, 60);
        ASSERT_TRUE(scene.Find(k.starter)) << k.starter << " was driven into";
        const Picture img = ShootWindow(*win.backend, std::string("challenge_starter_") + k.picture + suffix);
        int x = 0, y = 0;
        ASSERT_TRUE(onScreen(img, at + Vec3{0, 2.5f, 0}, x, y)) << k.starter << " is behind the camera";
        // The ring, its light and the badge over it: a box round the starter's foot up to the badge.
        const int rx = img.h / 7, ry = img.h / 7;
        const int own = CountLike(img, x, y, rx, ry, k.like);
        std::printf("%s: %d pixels of its colour around (%d, %d)\n", k.starter, own, x, y);
        EXPECT_GE(own, 150 * img.h / 720 * img.h / 720) << k.starter << ": its colour is not where it stands";
        for (const Kind& other : kKinds) {
            if (&other == &k) continue;
            EXPECT_GT(own, 3 * CountLike(img, x, y, rx, ry, other.like))
                << k.starter << " shows as much of " << other.starter << "'s colour as of its own";
        }
    }
    // A starter from 24 m: the badge's pictogram and the post's printed sign.
    SceneObject* first = scene.Find("TimeTrial0");
    standBefore(first->transform.position(), first->transform.eulerAngles().y, 24);
    ShootWindow(*win.backend, "challenge_starter_close" + suffix);
    // A parkour course as the challenge lays it out, seen from its start; and a TNT charge's crate.
    SceneObject* parkour = scene.Find("Parkour0");
    ASSERT_TRUE(parkour);
    Resources::Instantiate(Resources::Load("Events/0/Parkours/0_Parkour"));
    // Past its starter's trigger (no offer over the picture), short of the first ramp.
    const float yaw = parkour->transform.eulerAngles().y;
    standBefore(parkour->transform.position() + Quat::Euler(0, yaw, 0) * Vec3::Forward() * 22, yaw, 10);
    ShootWindow(*win.backend, "challenge_parkour_course" + suffix);
    SceneObject* tnt = scene.Find("Tnt1");
    ASSERT_TRUE(tnt);
    standBefore(tnt->transform.position() - Vec3{0, 0.8f, 0}, 90, 9);
    const Picture crate = ShootWindow(*win.backend, "challenge_tnt_crate" + suffix);
    int x = 0, y = 0;
    ASSERT_TRUE(onScreen(crate, tnt->transform.position(), x, y));
    // The print: hazard yellow and the red band, not one flat colour.
    const int yellow = CountLike(crate, x, y, crate.h / 8, crate.h / 8, CameraYellow);
    const int red = CountLike(crate, x, y, crate.h / 8, crate.h / 8, SmashRed);
    std::printf("Tnt1: %d yellow and %d red pixels\n", yellow, red);
    EXPECT_GT(yellow, 40 * crate.h / 720 * crate.h / 720) << "the crate's hazard stripes do not show";
    EXPECT_GT(red, 40 * crate.h / 720 * crate.h / 720) << "the crate's red band does not show";
    SceneManager::Unload();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChallengeScreenshotStarters,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace nl::test
