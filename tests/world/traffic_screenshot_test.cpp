// A traffic car at night through the window renderer (Xvfb, llvmpipe), seen from behind and from
// ahead by a camera riding with it: its paint reads, its tail lamps glow red and brighten when it
// brakes, its head lamps glow and light the road in front of it. The pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/map/world_map.h"
#include "world/traffic/traffic_spawner.h"
#include "world_window.h"

namespace nl::test {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Brightness() const { return (r + g + b) / 3; }
};

Rgb Mean(const Picture& img, const Vec3& c, int half) {
    Rgb s;
    int n = 0;
    for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
        for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
            const unsigned char* p = img.Px(x, y);
            s.r += p[0], s.g += p[1], s.b += p[2], ++n;
        }
    return n ? Rgb{s.r / n, s.g / n, s.b / n} : s;
}

TEST(TrafficScreenshot, ATrafficCarAtNightFromBehindAndFromAhead) {
    WorldWindow win;
    if (!win.Open(1280, 720, "Nightline traffic test", "traffic_screenshot_xvfb", /*traffic=*/true)) return;
    win.Frames(120);
    auto* spawner = win.scene->FindComponent<TrafficSpawner>();
    ASSERT_TRUE(spawner);
    // The car nearest the player on a lane with room ahead, so it cruises while the pictures are taken;
    // its head lamps are among those that light the road.
    const Vec3 player = TheManager::carObject->transform.position();
    int pick = -1;
    float best = 1e9f;
    for (int i = 0; i < static_cast<int>(spawner->cars.size()); ++i) {
        const auto& c = spawner->cars[i];
        const WorldMap& map = WorldMap::Get();
        const Vec2 a = map.nodes[map.roads[c.road].a], b = map.nodes[map.roads[c.road].b];
        const float left = std::hypot(b.x - a.x, b.y - a.y) - c.s;
        const float d = Vec3::Distance(c.object->transform.position(), player);
        if (c.crashed || left < 90 || c.speed < 3 || d > best) continue;
        best = d, pick = i;
    }
    ASSERT_GE(pick, 0) << "no traffic car cruising on a long lane";
    auto& car = spawner->cars[pick];
    spawner->litHeadLamps = static_cast<int>(spawner->cars.size());  // whichever it is, its lamps light
    spawner->headLampReach = 1e4f;
    SceneObject* rig = win.scene->CreateObject("TrafficCameraRig", car.object);
    auto* cam = rig->AddComponent<Camera>();
    cam->fieldOfView = 45;
    cam->depth = 10;
    auto look = [&](const Vec3& from, const Vec3& at) {
        rig->transform.SetLocalPosition(from);
        rig->transform.LookAt(car.object->transform.TransformPoint(at));
    };
    auto onScreen = [&](const Vec3& local, const char* what) {
        const Vec3 p = cam->WorldToScreenPoint(car.object->transform.TransformPoint(local));
        EXPECT_TRUE(p.z > 0 && p.x > 8 && p.x < 1272 && p.y > 8 && p.y < 712)
            << what << " is off screen at " << p.x << "," << p.y;
        return p;
    };
    // The point of the car's end face at z (its frame) where a picture scores highest: a lamp's lens.
    auto Strongest = [&](const Picture& img, float z, float top, auto score) {
        Vec3 best{};
        float most = -1e9f;
        for (float x = -0.9f; x <= 0.9f; x += 0.05f)
            for (float y = 0.3f; y <= top; y += 0.04f) {
                const float v = score(Mean(img, onScreen({x, y, z}, "the car's end"), 1));
                if (v > most) most = v, best = {x, y, z};
            }
        return best;
    };
    auto* renderer = car.object->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    const Vec3 lo = renderer->mesh->boundsMin(), hi = renderer->mesh->boundsMax();

    // From behind, a little above: the tail lamps glow red on the lit body.
    look({0.6f, 2.2f, lo.z - 7}, {0, 0.7f, 0});
    car.brakeShown = 0;
    win.Frames(2);
    // The tail lamps' lens on this car's body: the brightest red under the boot lid.
    const Picture behind = ShootWindow(*win.backend, "traffic_from_behind");
    const Vec3 tail = Strongest(behind, lo.z, 1.2f, [](const Rgb& c) { return c.r - c.g; });
    const Vec3 tailPx = onScreen(tail, "the tail lamp");
    const Rgb idle = Mean(behind, tailPx, 1);
    EXPECT_GT(idle.r, 110) << "the tail lamps are dark: " << idle.r << "," << idle.g << "," << idle.b;
    EXPECT_GT(idle.r, 2 * idle.g) << "the tail lamps are not red";
    // Braking: the same lamp brighter.
    car.brakeShown = 5;
    win.Frames(1);
    EXPECT_TRUE(car.lamps.brake->activeSelf());
    const Picture braking = ShootWindow(*win.backend, "traffic_from_behind_braking");
    const Rgb lit = Mean(braking, onScreen(tail, "the tail lamp"), 1);
    EXPECT_GT(lit.Brightness(), idle.Brightness() + 15)
        << "the brake lamps do not light up: " << lit.r << "," << lit.g << "," << lit.b;
    car.brakeShown = 0;

    // From ahead: the head lamps glow white, and the road in front of the car is lit by them.
    look({-1.2f, 1.8f, hi.z + 9}, {0, 0.6f, hi.z});
    win.Frames(2);
    const Picture ahead = ShootWindow(*win.backend, "traffic_from_ahead");
    const Vec3 head = Strongest(ahead, hi.z, 1.0f, [](const Rgb& c) { return c.Brightness(); });
    EXPECT_GT(Mean(ahead, onScreen(head, "the head lamp"), 1).Brightness(), 170) << "the head lamps are dark";
    const Vec3 roadPx = onScreen({0.8f, 0.02f, hi.z + 4.5f}, "the road ahead");
    ASSERT_TRUE(car.lamps.headLight && car.lamps.headLight->enabled());
    car.lamps.headLight->SetEnabled(false);
    spawner->litHeadLamps = 0;
    win.Frames(1);
    const Picture dark = ShootWindow(*win.backend, "traffic_from_ahead_no_head_light");
    const float withLight = Mean(ahead, roadPx, 6).Brightness(), without = Mean(dark, roadPx, 6).Brightness();
    EXPECT_GT(withLight, without * 1.2f + 3)
        << "the head lamps light no road: " << withLight << " against " << without;
    TheManager::trafficMode = false;
}

}  // namespace
}  // namespace nl::test
