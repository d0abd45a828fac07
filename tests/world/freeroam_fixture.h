#pragma once
// The free-roam world opened headless on a fresh temporary profile, stepped in 0.02 s frames: the
// fixture the world's scene tests start from.
#include <gtest/gtest.h>

#include <memory>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "support/temp_profile.h"
#include "world/menu_controller.h"

namespace nl::test {

class FreeroamFixture : public ::testing::Test {
protected:
    // Opens the world (with the city's traffic when asked) and lets it settle for the given frames.
    void OpenWorld(int settleFrames, bool traffic = false) {
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
        Time::Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        TheManager::trafficMode = traffic;
        scene = &SceneManager::LoadSceneNow("Freeroam");
        mc = scene->FindComponent<MenuController>();
        ASSERT_NE(mc, nullptr);
        Frames(settleFrames);
    }
    void TearDown() override {
        Input::Reset();
        SceneManager::Unload();
        profile.reset();
        Physics::Reset();
        Time::timeScale = 1;
        TheManager::trafficMode = false;
        Strings::Use(language::kEnglish);  // a test that switched leaves the next one in English
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    Scene* scene = nullptr;
    MenuController* mc = nullptr;
};

}  // namespace nl::test
