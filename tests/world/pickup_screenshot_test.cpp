// The world's pickups at night through the window renderer (Xvfb, llvmpipe), at the size the Xvfb
// entry gives (NIGHTLINE_SCREEN): a cash note from 30 m and up close, a diamond and a map piece,
// kept as pictures in the artefacts folder. Each must stand out from the night around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"
#include "world/areas/world_areas.h"
#include "world/menu_controller.h"
#include "world_window.h"
#include "world/pause/pause_menu.h"
#include "world/pickups/pickup_components.h"

namespace nl::test {
namespace {

using Like = bool (*)(int r, int g, int b);
// A note's bright green, a diamond's ice blue, a map's warm paper: colours the night has little of.
bool NoteGreen(int r, int g, int b) { return g > 150 && g > r + 35 && g > b + 35; }
bool IceBlue(int r, int g, int b) { return b > 170 && b > r + 50 && g > r + 20; }
bool Paper(int r, int g, int b) { return r > 170 && g > 140 && r > b + 45 && g > b + 25; }
bool RepairGreen(int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; }
bool BoostBlue(int r, int g, int b) { return b > 150 && b > r + 60; }

// How many pixels within radius of (cx, cy) have the pickup's colour.
int PixelsLike(const Picture& img, int cx, int cy, int radius, Like like) {
    int n = 0;
    for (int y = std::max(0, cy - radius); y < std::min(img.h, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x < std::min(img.w, cx + radius); ++x) {
            const unsigned char* p = img.Px(x, y);
            if (like(p[0], p[1], p[2])) ++n;
        }
    return n;
}

TEST(RenderScreenshotPickups, ACashNoteADiamondAndAMapPieceAtNight) {
    int w = 1280, h = 720;
    if (const char* size = std::getenv("NIGHTLINE_SCREEN")) std::sscanf(size, "%dx%d", &w, &h);
    const std::string suffix = "_" + std::to_string(w) + "x" + std::to_string(h);
    WorldWindow win;
    if (!win.Open(w, h, "Nightline pickups test", "pickups_screenshot_xvfb_" + suffix.substr(1))) return;
    auto& backend = win.backend;
    Scene& scene = *win.scene;
    MenuController* mc = win.mc;
    auto frames = [&](int n) { win.Frames(n); };
    // The car stands `back` metres before the pickup, facing it along yaw, so the chase camera looks
    // over the car at it; the pickup must still be there afterwards (the car has not reached it).
    auto look = [&](const char* pickup, float yaw, float back, float carY, const char* name, Like like,
                    int atLeast) {
        SceneObject* target = scene.Find(pickup);
        ASSERT_TRUE(target) << pickup;
        const Vec3 at = target->transform.position();
        const Vec3 forward = Quat::Euler(0, yaw, 0) * Vec3::Forward();
        Rigidbody* rb = TheManager::carController->rigid();
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Euler(0, yaw, 0));
        rb->MovePosition(Vec3{at.x, carY, at.z} - forward * back);
        mc->resetingCar = true;
        frames(3);
        mc->pause->UseTPSCamera();
        frames(40);
        ASSERT_TRUE(scene.Find(pickup)) << pickup << " was driven into";
        // The picture holds the look still, turned a little off facing the camera, so the print shows
        // whatever the spin's angle was.
        if (auto* spin = target->GetComponent<PickupSpin>()) {
            spin->SetEnabled(false);
            target->transform.GetChild(0)->SetLocalRotation(Quat::Euler(0, yaw + 180 + 25, 0));
        }
        frames(1);
        const Picture img = ShootWindow(*backend, name + suffix);
        const Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        const Vec3 s = cam->WorldToScreenPoint(target->transform.GetChild(0)->position());
        ASSERT_GT(s.z, 0) << pickup << " is behind the camera";
        const int x = static_cast<int>(s.x * img.w / w), y = static_cast<int>(s.y * img.h / h);
        const int found = PixelsLike(img, x, y, img.h / 10, like);
        std::printf("%s: %d pixels of its colour around (%d, %d)\n", name, found, x, y);
        EXPECT_GE(found, atLeast * img.h / 720 * img.h / 720)
            << name << ": the pickup's colour is not where it stands on screen (" << x << ", " << y << ")";
    };
    look("Cash000", 90, 30, 0.6f, "pickup_cash_30m", NoteGreen, 10);
    look("Cash000", 90, 9, 0.6f, "pickup_cash_close", NoteGreen, 100);
    mc->areas->EnableAirport();
    mc->areas->DisableCity();
    look("Diamond2", 0, 10, 1.0f, "pickup_diamond", IceBlue, 40);
    mc->areas->EnableCity();
    mc->areas->DisableAirport();
    look("MapPiece0", 90, 9, 1.0f, "pickup_map_piece", Paper, 80);
    // The effects and the booster: a repair pickup over its ring, and the booster's arrows on the road.
    look("Repair0", 90, 10, 1.0f, "pickup_repair", RepairGreen, 40);
    look("SpeedBoost0", 90, 16, 0.6f, "pickup_speed_boost", BoostBlue, 40);
    // Taking a note: the car runs through one and the picture is of the sparkle a moment later.
    SceneObject* note = scene.Find("Cash003");
    ASSERT_TRUE(note);
    const Vec3 at = note->transform.GetChild(0)->position();
    Rigidbody* rb = TheManager::carController->rigid();
    rb->MoveRotation(Quat::Euler(0, 90, 0));
    rb->MovePosition(Vec3{at.x - 6, 0.6f, at.z});
    rb->SetVelocity({12, 0, 0});
    rb->SetAngularVelocity({});
    mc->resetingCar = true;
    const int cash = Prefs::GetInt("Cash");
    for (int i = 0; i < 120 && Prefs::GetInt("Cash") == cash; ++i) frames(1);
    ASSERT_GT(Prefs::GetInt("Cash"), cash) << "the car missed the note";
    frames(5);
    const Picture img = ShootWindow(*backend, "pickup_sparkle" + suffix);
    const Vec3 s = Camera::main()->WorldToScreenPoint(at);
    const int found = PixelsLike(img, static_cast<int>(s.x * img.w / w), static_cast<int>(s.y * img.h / h),
                                 img.h / 6, NoteGreen);
    std::printf("pickup_sparkle: %d pixels of its colour\n", found);
    EXPECT_GE(found, 30 * img.h / 720 * img.h / 720) << "no sparkle where the note was";
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
