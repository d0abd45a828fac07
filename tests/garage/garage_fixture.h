#pragma once
// The garage scene on a temporary profile, driven by the real frame loop headless.
#include <gtest/gtest.h>

#include <cmath>

#include "app/modules.h"
#include "engine/audio/audio_source.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/drive_menu.h"
#include "garage/menus/main_menu.h"
#include "garage/menus/maps_menu.h"
#include "garage/menus/message_box.h"
#include "garage/menus/prompts.h"
#include "garage/menus/purchase_flow.h"
#include "garage/menus/settings_menu.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"
#include "support/temp_profile.h"

namespace nl::test {

// Colours that went through the pickers' hue, saturation and brightness match to float rounding.
inline ::testing::AssertionResult Near(const Color& a, const Color& b, float eps = 1e-4f) {
    if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
        std::fabs(a.a - b.a) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", " << b.g
           << ", " << b.b << ", " << b.a << ")";
}

class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
        MainGarageManager::mainGarageOpenedCount = 0;
        MainGarageManager::hourSet = false;
        Adverts::Reset();
        // The texts the garage's rules quote are its Chinese ones.
        Strings::Use(language::kChinese);
    }
    void TearDown() override {
        SceneManager::Unload();
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
        Input::Reset();
        Strings::Use(language::kEnglish);
    }
    // Opens the garage as a start of the game does (the hub keeps its statics unless reset).
    void Open(bool resetHub = true) {
        SceneManager::Unload();
        if (resetHub) TheManager::Reset();
        Time::Reset();
        loop.Reset();
        SceneLoaderManager::sceneNameToLoad.clear();
        scene = &SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
        mg = scene->FindComponent<MainGarageManager>();
        ASSERT_NE(mg, nullptr);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    void Call(const std::string& op, const std::string& arg = "") {
        mg->CallOperation(op, arg);
        Frames(1);
    }
    // Shows the car with this ID in the car menu.
    void BrowseTo(const std::string& id) {
        Call("OpenCars");
        const int target = mg->showroom->IndexOf(id);
        ASSERT_GE(target, 0) << id;
        while (mg->showroom->currentCarNumber != target)
            Call(mg->showroom->currentCarNumber < target ? "NextCar" : "PreviousCar");
    }
    int ActiveCars() const {
        int n = 0;
        for (auto* c : mg->showroom->cars) n += c->activeSelf();
        return n;
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    Scene* scene = nullptr;
    MainGarageManager* mg = nullptr;
};

}  // namespace nl::test
