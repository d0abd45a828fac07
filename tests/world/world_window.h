#pragma once
// The world opened in a screenshot window on a fresh profile at the top graphics level: what the
// world's window tests share before each takes its own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/backend.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"
#include "world/menu_controller.h"
#include "world/pause/pause_menu.h"

namespace nl::test {

struct WorldWindow {
    std::unique_ptr<Backend> backend;
    std::optional<TempProfile> profile;  // made once the window is open, as the game would
    GameLoop loop;
    Scene* scene = nullptr;
    MenuController* mc = nullptr;

    // False when the test has nothing to draw in (skipped or failed by OpenScreenshotWindow) or the
    // world did not open (a failure). `traffic` is the garage's traffic mode the world opens with.
    bool Open(int w, int h, const std::string& title, const std::string& xvfbEntry, bool traffic = false) {
        OpenScreenshotWindow(backend, w, h, title, xvfbEntry);
        if (!backend) return false;
        RegisterAllModules();
        profile.emplace();
        Prefs::SetInt("CurrentGraphicsLevel", 2);
        Time::Reset();
        Physics::Reset();
        loop.Reset();
        loop.render = [this](Scene& s) { backend->Render(s); };
        if (traffic) TheManager::trafficMode = true;
        scene = &SceneManager::LoadSceneNow("Freeroam");
        mc = scene->FindComponent<MenuController>();
        EXPECT_TRUE(mc) << "the world scene has no MenuController";
        return mc != nullptr;
    }
    void Frames(int n) { RunWindowFrames(*backend, loop, n); }
    // The car `back` metres before `at`, facing along yaw, at rest, the chase camera behind it.
    void StandBefore(const Vec3& at, float yaw, float back) {
        const Vec3 forward = Quat::Euler(0, yaw, 0) * Vec3::Forward();
        Rigidbody* rb = TheManager::carController->rigid();
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Euler(0, yaw, 0));
        rb->MovePosition(Vec3{at.x, at.y + 0.6f, at.z} - forward * back);
        mc->resetingCar = true;
        Frames(3);
        mc->pause->UseTPSCamera();
        Frames(40);
    }
};

// How many pixels of the box of half sizes rx, ry round (cx, cy) look like what `like` says.
inline int CountLike(const Picture& img, int cx, int cy, int rx, int ry, bool (*like)(int r, int g, int b)) {
    int n = 0;
    for (int y = std::max(0, cy - ry); y < std::min(img.h, cy + ry); ++y)
        for (int x = std::max(0, cx - rx); x < std::min(img.w, cx + rx); ++x) {
            const unsigned char* p = img.Px(x, y);
            n += like(p[0], p[1], p[2]);
        }
    return n;
}

}  // namespace nl::test
