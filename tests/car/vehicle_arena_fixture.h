#pragma once
// The profile's starting car built in the "Arena" scene on a temporary profile, driven by the real
// frame loop and real physics, one 0.02 s step a frame.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "support/arena_scene.h"
#include "support/temp_profile.h"

namespace nl::test {

class ArenaCar : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
        Load();
    }
    void TearDown() override {
        SceneManager::Unload();
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
    }
    void Load() {
        scene = &LoadArena(loop);
        car = TheManager::carController;
        ASSERT_NE(car, nullptr);
        rb = car->rigid();
        Frames(50);  // settle on the wheels
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    // Full throttle in a straight line until the speed is reached (or 30 s passed).
    void DriveTo(float kmh) {
        car->gasInput = 1;
        for (int i = 0; i < 1500 && car->speed < kmh; ++i) Frames(1);
        car->gasInput = 0;
    }
    // Puts the car at rest at a point, facing +z.
    void PlaceAt(const Vec3& p) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Identity());
        rb->MovePosition(p);
        Frames(40);
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    Scene* scene = nullptr;
    VehicleController* car = nullptr;
    Rigidbody* rb = nullptr;
};

}  // namespace nl::test
