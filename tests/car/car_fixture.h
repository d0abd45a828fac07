#pragma once
// A fresh profile with the starting car set up, an empty scene and the game's component types.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "support/temp_profile.h"

namespace nl::test {

class CarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        Material::UnloadUnused();
        SceneManager::RegisterBuilder("CarTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("CarTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    }
    TempProfile profile;
    GameLoop loop;
    Scene* scene = nullptr;
};

}  // namespace nl::test
