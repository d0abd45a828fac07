#pragma once
// The garage opened in a screenshot window on a fresh profile past its first run: what the garage's
// window tests share before each takes its own pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/platform/backend.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl::test {

struct GarageWindow {
    int w = 1280, h = 720;  // NIGHTLINE_SCREEN ("2400x1080") sets another size
    std::unique_ptr<Backend> backend;
    std::optional<TempProfile> profile;  // made once the window is open, as the game would
    GameLoop loop;
    MainGarageManager* mg = nullptr;

    // False when the test has nothing to draw in (skipped or failed by OpenScreenshotWindow) or the
    // garage did not open (a failure).
    bool Open(const std::string& title) {
        if (const char* size = std::getenv("NIGHTLINE_SCREEN")) std::sscanf(size, "%dx%d", &w, &h);
        OpenScreenshotWindow(backend, w, h, title, "garage_screenshot_xvfb");
        if (!backend) return false;
        RegisterAllModules();
        profile.emplace();
        Prefs::SetInt("GameStatus", 0);
        Time::Reset();
        loop.Reset();
        loop.render = [this](Scene& s) { backend->Render(s); };
        SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
        mg = SceneManager::current()->FindComponent<MainGarageManager>();
        EXPECT_TRUE(mg) << "the garage scene has no MainGarageManager";
        return mg != nullptr;
    }
    void Frames(int n) { RunWindowFrames(*backend, loop, n); }
    std::string Size() const { return std::to_string(w) + "x" + std::to_string(h); }
};

}  // namespace nl::test
