#pragma once
// The world opened in a screenshot window on a fresh profile at the top graphics level: what the
// world's window tests share before each takes its own pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/platform/backend.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"
#include "world/menu_controller.h"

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
};

}  // namespace nl::test
