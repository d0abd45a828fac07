#pragma once
// A scene with flat ground for the physics tests, driven by the real frame loop.
#include <gtest/gtest.h>

#include "engine/game_loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl::test {

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        SceneManager::RegisterBuilder("PhysicsTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("PhysicsTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        Physics::Reset();
    }
    // Physics steps of 0.02 s, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    PhysicsWorld& world() { return scene->System<PhysicsWorld>(); }

    // A static box whose top face is at y = top, tilted by pitch degrees about x.
    SceneObject* Ground(float top = 0, float pitch = 0, const char* material = "Tarmac",
                        float extent = 2000) {
        auto* g = scene->CreateObject("Ground");
        g->transform.SetRotation(Quat::Euler(pitch, 0, 0));
        g->transform.SetPosition(g->transform.rotation() * Vec3{0, -0.5f, 0} + Vec3{0, top, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {extent, 1, extent};
        box->material = PhysicsMaterials::Find(material);
        return g;
    }

    SceneObject* Crate(const Vec3& at, float mass = 1, Vec3 size = {1, 1, 1}) {
        auto* o = scene->CreateObject("Crate");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<Rigidbody>()->mass = mass;
        return o;
    }

    struct Car {
        SceneObject* root;
        Rigidbody* rb;
        WheelCollider* wheels[4];  // front left, front right, rear left, rear right
    };
    // A 1000 kg box on four wheels (radius 0.35, travel 0.3, target 0.5), wheel tops at the root's height.
    Car MakeCar(const Vec3& at, const Quat& rot = Quat::Identity()) {
        Car car{};
        car.root = scene->CreateObject("Car");
        car.root->transform.SetPositionAndRotation(at, rot);
        car.rb = car.root->AddComponent<Rigidbody>();
        car.rb->mass = 1000;
        auto* body = car.root->AddComponent<BoxCollider>();
        body->size = {1.8f, 0.5f, 4.0f};
        body->center = {0, 0.35f, 0};
        const Vec3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            auto* w = scene->CreateObject("Wheel", car.root);
            w->transform.SetLocalPosition(spots[i]);
            car.wheels[i] = w->AddComponent<WheelCollider>();
        }
        return car;
    }

    GameLoop loop;
    Scene* scene = nullptr;
};

}  // namespace nl::test
