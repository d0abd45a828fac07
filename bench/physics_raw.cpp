// One 0.02 s physics step with 30 four-wheeled boxes driving on flat ground: plain Bullet with its
// btRaycastVehicle (the reference), and our physics world with our wheel colliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"

namespace {

constexpr int kCars = 30;
constexpr float kStep = 0.02f;

// The order of the members matters: the world keeps pointers to the dispatcher, broadphase, solver
// and configuration, so it is declared after them and destroyed before them. The bodies and
// vehicles come later still and go first, which is why the destructor takes them out of the world
// by hand.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: this is the 4000 x 1 x 4000 box of the other benchmark, and its
    // centre at -0.5 puts the top at height 0.
    btBoxShape groundShape{btVector3(2000, 0.5f, 2000)};
    btBoxShape chassisShape{btVector3(0.9f, 0.25f, 2.0f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo gi(0, nullptr, &groundShape);
        ground = std::make_unique<btRigidBody>(gi);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        for (int i = 0; i < kCars; ++i) {
            btVector3 inertia;
            chassisShape.calculateLocalInertia(1000, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(1000, nullptr, &chassisShape, inertia);
            auto body = std::make_unique<btRigidBody>(ci);
            // Six cars to a row, 6 apart, with rows 10 apart: car 7 stands at x = 6, z = 10.
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3((i % 6) * 6.0f, 0.85f, (i / 6) * 10.0f)));
            // A body that fell asleep would be skipped and make the step look cheaper.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            v->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                // Wheels 0 and 1 are in front, odd ones on the +x side: wheel 3 sits at (0.8,
                // -0.35, -1.4).
                btVector3 at(w % 2 ? 0.8f : -0.8f, -0.35f, w < 2 ? 1.4f : -1.4f);
                v->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, w < 2);
            }
            world.addVehicle(v.get());
            // Moving the pointer leaves the body at its address, which the world and the vehicle
            // hold.
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(v));
        }
    }
    ~RawWorld() {
        for (auto& v : vehicles) world.removeVehicle(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
};

void BM_RawBulletStep30Cars(benchmark::State& state) {
    RawWorld raw;
    // With 0 substeps Bullet advances by exactly kStep; its default would take a step of 1/60 s
    // and carry over the rest. The 100 steps, 2 s in all, let the cars settle.
    for (int i = 0; i < 100; ++i) raw.world.stepSimulation(kStep, 0);
    for (auto& v : raw.vehicles)
        for (int w = 2; w < 4; ++w) v->applyEngineForce(1500, w);
    for (auto _ : state) raw.world.stepSimulation(kStep, 0);
}
BENCHMARK(BM_RawBulletStep30Cars)->Unit(benchmark::kMicrosecond);

void BM_OurWheelsStep30Cars(benchmark::State& state) {
    nl::Physics::Reset();
    nl::Scene scene("PhysicsBench");
    auto* ground = scene.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<nl::BoxCollider>()->size = {4000, 1, 4000};
    std::vector<nl::WheelCollider*> driven;
    for (int i = 0; i < kCars; ++i) {
        auto* car = scene.CreateObject("Car");
        // The origin is at wheel height here, so the box is raised by 0.35, where the Bullet
        // wheels hang 0.35 below the chassis centre.
        car->transform.SetPosition({(i % 6) * 6.0f, 0.55f, (i / 6) * 10.0f});
        car->AddComponent<nl::Rigidbody>()->mass = 1000;
        auto* box = car->AddComponent<nl::BoxCollider>();
        box->size = {1.8f, 0.5f, 4.0f};
        box->center = {0, 0.35f, 0};
        for (int w = 0; w < 4; ++w) {
            auto* o = scene.CreateObject("Wheel", car);
            o->transform.SetLocalPosition({w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.4f : -1.4f});
            auto* wheel = o->AddComponent<nl::WheelCollider>();
            if (w >= 2) driven.push_back(wheel);
        }
    }
    auto& world = scene.System<nl::PhysicsWorld>();
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    // A torque, where Bullet takes a force: 1500 at a radius of 0.35 comes to 525, close to this.
    for (auto* w : driven) w->motorTorque = 500;
    for (auto _ : state) world.Step(kStep);
}
BENCHMARK(BM_OurWheelsStep30Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
