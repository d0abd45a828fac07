// The race in the real window (Xvfb with Mesa's software GL in CI) at the size the run asks for
// (NIGHTLINE_SCREEN, default 1280x720): the grid with four different cars in their paints, the race at
// night behind the player's car with its head lamps on the road, and a grid car's wheel from the side,
// solid in its arch. The pictures are kept as PNG artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/modules.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "race/car_engine.h"
#include "race/waypoint_manager.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Distance(const Rgb& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
    float Brightness() const { return (r + g + b) / 3; }
};

// A PNG read back, addressed with y up like the screen.
struct Image : test::Picture {
    Rgb At(int x, int y) const {
        const unsigned char* p = Px(x, y);
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    Rgb Mean(Vec3 c, int half) const {
        Rgb s;
        int n = 0;
        for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
            for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                Rgb p = At(x, y);
                s.r += p.r, s.g += p.g, s.b += p.b, ++n;
            }
        return n ? Rgb{s.r / n, s.g / n, s.b / n} : s;
    }
};

class RaceScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("NIGHTLINE_REQUIRE_DISPLAY")) GTEST_SKIP() << "run through race_screenshot_xvfb";
        if (const char* size = std::getenv("NIGHTLINE_SCREEN")) std::sscanf(size, "%dx%d", &w, &h);
        std::string why;
        backend = CreateWindowBackend({w, h, false, "Nightline race screenshot test"}, why);
        if (!backend) FAIL() << why;
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
    }
    void TearDown() override {
        Input::SetAxis("Vertical", 0);
        SceneManager::Unload();
        backend.reset();
    }
    Scene& Race() { return SceneManager::LoadSceneNow("Race"); }
    // Frames before the last few run without drawing, which the race does not depend on.
    void Run(int frames, int drawn = 3) {
        for (int i = 0; i < frames; ++i) {
            backend->PollEvents();
            loop.render = i >= frames - drawn
                              ? std::function<void(Scene&)>([this](Scene& s) { backend->Render(s); })
                              : nullptr;
            loop.Frame(1 / 60.0f);
        }
    }
    Image Shoot(const std::string& name) {
        Image img{test::ShootWindow(*backend, name + "_" + std::to_string(w) + "x" + std::to_string(h))};
        EXPECT_EQ(img.w, w);
        EXPECT_EQ(img.h, h);
        return img;
    }
    Vec3 OnScreen(Camera* cam, const Vec3& world, const std::string& what) {
        EXPECT_TRUE(cam);
        if (!cam) return {};
        const Vec3 p = cam->WorldToScreenPoint(world);
        EXPECT_TRUE(p.z > 0 && p.x > 8 && p.x < w - 8 && p.y > 8 && p.y < h - 8)
            << what << " is off screen at " << p.x << "," << p.y << "," << p.z;
        return p;
    }
    // The middle of the painted side of a car's body that faces the camera most (a flank half way up the
    // door, or the tail between the lamps), in world space: the glass above it shows the cabin.
    static Vec3 Flank(SceneObject* car) {
        Transform* shell = car->transform.Find("Model/Body/Shell");
        EXPECT_TRUE(shell) << car->name;
        if (!shell || !Camera::main()) return car->transform.position();
        const CarBodyShape& s = car->transform.Find("Model/Body")->gameObject->GetComponent<CarBody>()->shape;
        const float y = s.groundClearance + s.bodyHeight * 0.5f, hw = s.width * 0.5f, hl = s.length * 0.5f;
        const Vec3 eye = Camera::main()->transform->position();
        Vec3 best = shell->TransformPoint({0, y, 0});
        float facing = -2;
        for (const Vec3& n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
            const Vec3 p = shell->TransformPoint({n.x * hw, y, n.z * hl});
            const float f = Vec3::Dot((shell->TransformPoint(n) - shell->position()).Normalized(),
                                      (eye - p).Normalized());
            if (f > facing) facing = f, best = p;
        }
        return best;
    }
    int w = 1280, h = 720;
    test::TempProfile profile;
    std::unique_ptr<Backend> backend;
    GameLoop loop;
};

// The grid at the start: four different models, lit, in their own paints, not dark shapes, by the
// grandstand.
TEST_F(RaceScreenshot, TheGridShowsFourDifferentCarsLitInTheirPaints) {
    Scene& scene = Race();
    Run(240);
    Image img = Shoot("race_start");
    struct Car {
        const char* name;
        int strongest;  // 0 red, 1 green, 2 blue
        bool near;
    };
    std::vector<std::string> models;
    for (const Car& c :
         {Car{"Player", 0, true}, Car{"Blue", 2, false}, Car{"Yellow", 0, false}, Car{"Green", 1, true}}) {
        SceneObject* o = scene.Find(c.name);
        ASSERT_TRUE(o) << c.name;
        auto* record = o->transform.Find("Model")->gameObject->GetComponent<StockCarProperties>();
        models.push_back(record->carID);
        const Rgb m = img.Mean(OnScreen(Camera::main(), Flank(o), c.name), std::max(2, w / 400));
        EXPECT_GT(m.Brightness(), 30) << c.name << " is a dark shape: " << m.r << "," << m.g << "," << m.b;
        // The far cars may show a white reflection of the lamps behind them; the near ones their paint.
        if (!c.near) continue;
        const float ch[3] = {m.r, m.g, m.b};
        EXPECT_EQ(std::max_element(ch, ch + 3) - ch, c.strongest)
            << c.name << " does not show its colour: " << m.r << "," << m.g << "," << m.b;
    }
    // The grandstand by the start straight shows its lit strip under the roof.
    SceneObject* stand = scene.Find("Grandstand");
    ASSERT_TRUE(stand);
    const Rgb strip = img.Mean(
        OnScreen(Camera::main(), stand->transform.TransformPoint({0.75f, 5.85f, 24}), "the stand"), 1);
    EXPECT_GT(strip.b, 120) << "the grandstand's strip is dark: " << strip.r << "," << strip.g << ","
                            << strip.b;
    std::sort(models.begin(), models.end());
    EXPECT_EQ(std::unique(models.begin(), models.end()), models.end())
        << "two cars on the grid are one model";
}

// Racing at night behind the player's car: the car is lit, and its head lamps light the road ahead.
TEST_F(RaceScreenshot, AtNightThePlayersCarIsLitAndItsHeadLampsLightTheRoad) {
    Scene& scene = Race();
    Input::SetAxis("Vertical", 1);
    Run(60 * 19);
    Image img = Shoot("race_night");
    SceneObject* player = scene.Find("Player");
    ASSERT_TRUE(player);
    const Transform& car = player->transform;
    const Rgb body =
        img.Mean(OnScreen(Camera::main(), Flank(player), "the player's car"), std::max(3, w / 320));
    EXPECT_GT(body.Brightness(), 35) << "the car is a dark silhouette: " << body.r << "," << body.g << ","
                                     << body.b;
    EXPECT_GT(body.r, 1.5f * body.g) << "the starting car's red paint does not read";

    Light* lamp = nullptr;
    if (Transform* t = car.Find("HeadLightPivot/HeadLamp")) lamp = t->gameObject->GetComponent<Light>();
    ASSERT_TRUE(lamp) << "the race car has no head lamp";
    // Beside the car's roof as the chase camera sees it, inside the lamp's cone.
    Vec3 ahead = car.position() + car.forward() * 10.0f + car.right() * 3.5f;
    ahead.y = 0.05f;
    const Vec3 aheadPx = OnScreen(Camera::main(), ahead, "the road ahead");
    lamp->SetEnabled(false);
    Run(1, 1);
    Image dark = Shoot("race_night_no_head_lamp");
    lamp->SetEnabled(true);
    const float lit = img.Mean(aheadPx, 6).Brightness(), unlit = dark.Mean(aheadPx, 6).Brightness();
    EXPECT_GT(lit, unlit * 1.15f) << "the head lamp does not light the road: " << lit << " against " << unlit;
}

// The player's front wheel on the grid, from the side: with the tyre and rim hidden, every point of the disc
// changes, so nothing behind shows through the wheel; and the body's paint is right behind it.
TEST_F(RaceScreenshot, AGridCarsWheelIsASolidDiscInItsArch) {
    Scene& scene = Race();
    Run(120, 0);
    SceneObject* car = scene.Find("Player");
    ASSERT_TRUE(car);
    Transform* wheel = car->transform.Find("Model/Wheels/FL");
    ASSERT_TRUE(wheel);
    std::vector<MeshRenderer*> parts;
    for (const char* part : {"Tire", "Rim"}) {
        Transform* t = wheel->Find(part);
        ASSERT_TRUE(t) << part;
        for (auto* r : t->gameObject->GetComponentsInChildren<MeshRenderer>(true)) parts.push_back(r);
    }
    ASSERT_FALSE(parts.empty());
    const Transform& body = car->transform;
    SceneObject* side = scene.CreateObject("SideCamera");
    const Vec3 centre = wheel->position();
    side->transform.SetPosition(centre - body.right() * 3.5f + Vec3{0, 0.25f, 0} + body.forward() * 0.5f);
    side->transform.LookAt(centre);
    auto* cam = side->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->depth = 10;
    Run(2, 1);
    const Image with = Shoot("race_wheel");
    for (auto* r : parts) r->SetEnabled(false);
    Run(1, 1);
    const Image without = Shoot("race_wheel_hidden");
    for (auto* r : parts) r->SetEnabled(true);

    const float radius = 0.32f;  // inside the race tyre's 0.34 m
    const Vec3 c = cam->WorldToScreenPoint(centre);
    const float pxRadius = (cam->WorldToScreenPoint(centre + body.up() * radius) - c).Magnitude();
    ASSERT_GT(pxRadius, 30) << "the wheel is too small on screen to judge";
    int points = 0, changed = 0;
    for (float f = 0.05f; f < 0.95f; f += 0.1f)
        for (int k = 0; k < 24; ++k) {
            const float a = 2 * kPi * k / 24;
            const Vec3 p = c + Vec3{std::cos(a), std::sin(a), 0} * (f * pxRadius);
            ++points;
            changed += with.Mean(p, 1).Distance(without.Mean(p, 1)) > 6;
        }
    EXPECT_GE(changed, points * 95 / 100)
        << changed << " of " << points << " points of the wheel disc show what is behind the wheel";
    // Just behind the tyre is the body's flank in its red paint, not the night behind: the wheel is
    // in the arch of the body, not beside it.
    const Rgb flank =
        with.Mean(cam->WorldToScreenPoint(centre - body.forward() * 0.6f + body.up() * 0.15f), 2);
    EXPECT_GT(flank.r, 1.5f * std::max(flank.g, flank.b))
        << "no red body behind the wheel: " << flank.r << "," << flank.g << "," << flank.b;
}

// The track from the grid at night, once the opponents have gone: the barrier along the straight, the
// stand and the lit pit building beyond it, the lamps' light on the road, trees in the distance.
TEST_F(RaceScreenshot, TheTrackFromTheGridIsAPlaceLitAtNight) {
    Scene& scene = Race();
    Run(60 * 24, 0);
    auto* route = scene.FindComponent<WaypointManager>();
    ASSERT_TRUE(route);
    SceneObject* eye = scene.CreateObject("GridCamera");
    eye->transform.SetPosition(route->GetRoutePoint(-10).position + Vec3{0, 2.4f, 0});
    eye->transform.LookAt(route->GetRoutePoint(110).position + Vec3{0, 1.2f, 0});
    auto* cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->depth = 10;
    Run(2, 1);
    Image img = Shoot("race_track_from_grid");
    auto beside = [&](float along, float side, float y) {
        const RoutePoint p = route->GetRoutePoint(along);
        return p.position + Vec3::Cross(Vec3::Up(), p.direction).Normalized() * side + Vec3{0, y, 0};
    };
    const int half = std::max(1, w / 640);
    // The left barrier's concrete face, lit by the masts and the street lamps across the road.
    const Rgb barrier = img.Mean(OnScreen(cam, beside(45, -16.05f, 0.35f), "the left barrier"), half);
    EXPECT_GT(barrier.Brightness(), 25)
        << "the barrier is dark: " << barrier.r << "," << barrier.g << "," << barrier.b;
    // The pit building's lit windows, warm, right of the straight.
    const Rgb window = img.Mean(OnScreen(cam, beside(30, 24.9f, 5.0f), "the pit windows"), half);
    EXPECT_GT(window.Brightness(), 90) << "the pit building's windows are dark";
    EXPECT_GT(window.r, window.b + 30)
        << "the pit windows are not warm: " << window.r << "," << window.g << "," << window.b;
    // The road between them lit, not the night's black.
    const Rgb road = img.Mean(OnScreen(cam, beside(40, 0, 0.02f), "the road"), 4 * half);
    EXPECT_GT(road.Brightness(), 20) << "the straight is unlit";
}

// An opponent in the race, from a camera riding behind it: a garage car's body in its paint, its
// tail lamps lit.
TEST_F(RaceScreenshot, AnOpponentInTheRaceWearsAGarageCarsBodyWithItsLampsLit) {
    Scene& scene = Race();
    Input::SetAxis("Vertical", 1);
    Run(60 * 24, 0);
    SceneObject* blue = scene.Find("Blue");
    ASSERT_TRUE(blue);
    auto* record = blue->transform.Find("Model")->gameObject->GetComponent<StockCarProperties>();
    ASSERT_TRUE(record);
    Transform* shell = blue->transform.Find("Model/Body/Shell");
    ASSERT_TRUE(shell);
    const CarBodyShape& s = blue->transform.Find("Model/Body")->gameObject->GetComponent<CarBody>()->shape;
    SceneObject* rig = scene.CreateObject("ChaseOpponent", blue);
    rig->transform.SetLocalPosition({0.8f, 2.0f, -8});
    rig->transform.LookAt(blue->transform.TransformPoint({0, 0.8f, 0}));
    auto* cam = rig->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->depth = 10;
    Run(2, 1);
    Image img = Shoot("race_opponent");
    // The painted tail between the lamps, under the boot lid.
    const Vec3 paint = shell->TransformPoint({0, s.groundClearance + s.bodyHeight * 0.45f, -s.length * 0.5f});
    const Rgb body = img.Mean(OnScreen(cam, paint, "the opponent's tail"), std::max(2, w / 400));
    EXPECT_GT(body.Brightness(), 30) << "the opponent is a dark shape";
    EXPECT_GT(blue->GetComponent<CarEngine>()->GetCurrentMPS(), 15) << "the opponent is not racing yet";
    const LampLens tail = TailLampLens(s);
    const Vec3 lamp = shell->TransformPoint({(tail.x0 + tail.x1) * 0.5f, (tail.y0 + tail.y1) * 0.5f, tail.z});
    const Rgb glow = img.Mean(OnScreen(cam, lamp, "the opponent's tail lamp"), 1);
    EXPECT_GT(glow.r, 110) << record->carID << ": the tail lamp is dark: " << glow.r << "," << glow.g << ","
                           << glow.b;
    EXPECT_GT(glow.r, 1.6f * glow.g) << record->carID << ": the tail lamp is not red";
}

}  // namespace
}  // namespace nl
