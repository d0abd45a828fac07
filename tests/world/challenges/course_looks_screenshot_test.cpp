// The courses and props at night in a real window (Xvfb with Mesa in CI): a street show's props and
// what is left of one the car smashes, a parkour course with jumps from its start, a checkpoint gate
// ahead on the road and the car shop from the boulevard, each kept as a PNG and looked for in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "../world_window.h"
#include "car/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "world/areas/world_areas.h"
#include "world/pause/pause_menu.h"

namespace nl::test {
namespace {

using Like = bool (*)(int r, int g, int b);
bool MarkGreen(int r, int g, int b) { return g > 150 && r < g * 3 / 5 && b < g * 4 / 5; }
bool Wood(int r, int g, int b) { return r > 90 && g > r * 45 / 100 && g < r * 80 / 100 && b < g * 75 / 100; }
bool HazardRed(int r, int g, int b) { return r > 150 && g < r * 2 / 5 && b < r * 2 / 5; }
bool ParkourOrange(int r, int g, int b) {
    return r > 150 && g > r * 2 / 5 && g < r * 18 / 25 && b < g * 2 / 5;
}
bool GateCyan(int r, int g, int b) { return b > 120 && g > 100 && r < b * 3 / 5; }
bool BannerWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool ShopGreen(int r, int g, int b) { return g > 170 && r < g * 3 / 4 && b < g * 3 / 4; }
bool WarmLit(int r, int g, int b) { return r > 170 && g > 150 && b > 120 && r >= b; }

class CourseScreenshot : public ::testing::Test {
protected:
    WorldWindow win;

    bool Open() {
        if (!win.Open(1280, 720, "Nightline course test", "course_screenshot_xvfb")) return false;
        for (auto on : {&WorldAreas::EnableCity, &WorldAreas::EnablePort, &WorldAreas::EnableAirport})
            ((*win.mc->areas).*on)();
        return true;
    }
    void StandBefore(const Vec3& at, float yaw, float back) { win.StandBefore(at, yaw, back); }
    // Where a world point is in the picture; false behind the camera.
    static bool OnScreen(const Picture& img, const Vec3& p, int& x, int& y) {
        const Vec3 s = Camera::main()->WorldToScreenPoint(p);
        x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        return s.z > 0 && x >= 0 && y >= 0 && x < img.w && y < img.h;
    }
    int Around(const Picture& img, const Vec3& p, int r, Like like) {
        int x = 0, y = 0;
        EXPECT_TRUE(OnScreen(img, p, x, y)) << "not in the picture";
        return CountLike(img, x, y, r, r, like);
    }
};

// The props stand in the course as crates, cartons and drums with a green mark and red and white
// hazard barrels and cones; a smashed one leaves its burst and pieces that fly on and fall.
TEST_F(CourseScreenshot, AStreetShowsPropsReadAsWhatTheyAreAndBreakIntoPieces) {
    if (!Open()) return;
    Scene& scene = *win.scene;
    SceneObject* course =
        Resources::Instantiate(Resources::Load("Events/2/StreetShows/0_StreetShow"), nullptr, &scene);
    SceneObject* box = scene.Find("PointBox0");
    SceneObject* anti = scene.Find("AntiBox1");
    ASSERT_TRUE(box && anti);
    const float yaw = box->transform.eulerAngles().y;
    StandBefore(box->transform.position(), yaw, 14);
    const Picture props = ShootWindow(*win.backend, "course_street_show_props");
    const int green = Around(props, box->transform.position(), 60, MarkGreen);
    const int wood = Around(props, box->transform.position(), 60, Wood);
    std::printf("PointBox0: %d green and %d wood pixels\n", green, wood);
    EXPECT_GT(green, 40) << "the point prop's mark does not glow";
    EXPECT_GT(wood, 150) << "the point prop does not read as a crate";
    StandBefore(anti->transform.position(), anti->transform.eulerAngles().y, 10);
    const Picture hazard = ShootWindow(*win.backend, "course_street_show_hazard");
    EXPECT_GT(Around(hazard, anti->transform.position(), 60, HazardRed), 150)
        << "the anti prop is not red and white";

    // Into the first box at 40 km/h: the box goes and its wreck's pieces fly on ahead.
    const Vec3 boxAt = box->transform.position();
    StandBefore(boxAt, yaw, 9);
    TheManager::carController->rigid()->SetVelocity(Quat::Euler(0, yaw, 0) * Vec3::Forward() * 11.0f);
    SceneObject* wreck = nullptr;
    for (int i = 0; i < 60 && !wreck; ++i) {
        win.Frames(1);
        wreck = scene.Find("PointBoxRigidbody");
    }
    ASSERT_TRUE(wreck) << "the car drove through the box and nothing broke";
    EXPECT_EQ(scene.Find("PointBox0"), nullptr);
    win.Frames(12);
    ShootWindow(*win.backend, "course_street_show_smash");
    ASSERT_GT(wreck->transform.childCount(), 4);
    const Vec3 piece = wreck->transform.GetChild(1)->position();
    EXPECT_GT(Vec3::Dot(piece - boxAt, Quat::Euler(0, yaw, 0) * Vec3::Forward()), 0.5f)
        << "the pieces do not fly on the way the car went";
    EXPECT_GT(piece.y, boxAt.y - 0.8f) << "a piece fell through the ground";
    scene.Destroy(course);
    SceneManager::Unload();
}

// A course with gaps from its start: the ramp's arrows, the decks' lit edges, the beams, the kicker
// and the floodlight's pool, in the parkour's orange.
TEST_F(CourseScreenshot, AParkourCourseIsBuiltOfRampsDecksAndBeamsLitAtNight) {
    if (!Open()) return;
    Scene& scene = *win.scene;
    SceneObject* starter = scene.Find("Parkour0");
    ASSERT_TRUE(starter);
    Resources::Instantiate(Resources::Load("Events/3/Parkours/0_Parkour"), nullptr, &scene);
    SceneObject* ramp = scene.Find("RampUp");
    ASSERT_TRUE(ramp && scene.Find("Kicker0") && scene.Find("Platform1"));
    const float yaw = starter->transform.eulerAngles().y;
    StandBefore(ramp->transform.position(), yaw, 20);
    const Picture shot = ShootWindow(*win.backend, "course_parkour");
    const int orange = Around(shot, ramp->transform.position(), 300, ParkourOrange);
    std::printf("RampUp: %d orange pixels\n", orange);
    EXPECT_GT(orange, 1500) << "the ramp and the decks' edges do not show at night";
    // Up on the first deck: its rails, the kicker at its end, the gap and the landing deck beyond.
    SceneObject* deck = scene.Find("Platform0");
    StandBefore(deck->transform.position() + Vec3{0, 0.2f, 0}, yaw, 4);
    const Picture top = ShootWindow(*win.backend, "course_parkour_deck");
    EXPECT_GT(Around(top, scene.Find("Kicker0")->transform.position(), 150, ParkourOrange), 300)
        << "the kicker's edges do not show from the deck";
    SceneManager::Unload();
}

// The time trial's marker on the road ahead: two lit posts, the banner and the cyan curtain between.
TEST_F(CourseScreenshot, ACheckpointIsAGateWithALitBanner) {
    if (!Open()) return;
    Scene& scene = *win.scene;
    SceneObject* first = scene.Find("TimeTrial0");
    ASSERT_TRUE(first);
    const float yaw = first->transform.eulerAngles().y;
    const Vec3 ahead = first->transform.position() + Quat::Euler(0, yaw, 0) * Vec3::Forward() * 70.0f;
    SceneObject* gate = Resources::Instantiate(Resources::Load("Events/CheckpointCollider"), nullptr, &scene);
    gate->transform.SetPosition(ahead);
    StandBefore(ahead, yaw, 22);
    const Picture shot = ShootWindow(*win.backend, "course_checkpoint_gate");
    EXPECT_GT(Around(shot, ahead + Vec3{0, 5.6f, 0}, 120, BannerWhite), 80)
        << "the banner's letters do not show";
    EXPECT_GT(Around(shot, ahead + Vec3{0, 2.5f, 0}, 120, GateCyan), 400)
        << "the curtain does not show its colour";
    SceneManager::Unload();
}

// The car shop from the boulevard: its sign over the door in the shop's green and its lit showroom.
TEST_F(CourseScreenshot, TheCarShopIsALitShopWithItsSignSeenFromTheRoad) {
    if (!Open()) return;
    Scene& scene = *win.scene;
    SceneObject* shop = scene.Find("CarShopFront");
    ASSERT_TRUE(shop);
    const Vec3 face = shop->transform.position();
    // Across the boulevard facing the shop, beside the boost pad on the far side.
    StandBefore(face + Vec3{12, 0, 0}, 0, 24);
    const Picture shot = ShootWindow(*win.backend, "course_car_shop");
    const int sign = Around(shot, face + Vec3{0, 6.4f, 0}, 200, ShopGreen);
    const int lit = Around(shot, face + Vec3{0, 2.6f, 0}, 200, WarmLit);
    EXPECT_LT(TheManager::carController->speed, 5) << "the car did not stand still for the picture";
    std::printf("CarShop: %d sign and %d showroom pixels\n", sign, lit);
    EXPECT_GT(sign, 600) << "the sign does not show";
    EXPECT_GT(lit, 3000) << "the showroom is not lit";
    // Driving along the boulevard towards it.
    StandBefore(face + Vec3{0, 0, -16}, 90, 55);
    ShootWindow(*win.backend, "course_car_shop_along");
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
