// One 0.02 s physics step (FixedUpdate of every component and the physics world) in the arena with 1
// and with 30 cars driving at full throttle and a little steer, the game's additions on. Compare with
// bench/physics_raw.cpp (plain Bullet ray-cast vehicles stepping the same kind of bodies).
#include <benchmark/benchmark.h>

#include "app/modules.h"
#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"

namespace {

using namespace nl;

void StepCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    RegisterAllModules();
    SetLogSink([](std::string_view, bool) {});
    Prefs::OpenInMemory();
    TheManager::Reset();
    Time::Reset();
    GameLoop loop;
    loop.Reset();
    Scene& scene = SceneManager::LoadSceneNow("Arena");
    scene.FindComponent<ArenaManager>()->readInput = false;
    std::vector<VehicleController*> all{TheManager::carController};
    const Template& tpl = Resources::Load("CarPlexas/010_Car");
    for (int i = 1; i < cars; ++i) {
        // Side by side on the straight, 6 m apart.
        SceneObject* o = Resources::Instantiate(
            tpl,
            Vec3{-24.0f + 6.0f * static_cast<float>(i % 9), 0.6f, 120.0f + 12.0f * static_cast<float>(i / 9)},
            Quat::Identity());
        all.push_back(o->GetComponent<VehicleController>());
    }
    for (int i = 0; i < 50; ++i) loop.Frame(0.02f);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->gasInput = 1;
        all[i]->steerInput = (i % 2 ? 0.05f : -0.05f);
    }
    for (int i = 0; i < 100; ++i) loop.Frame(0.02f);  // under way
    for (auto _ : state) {
        Time::inFixedStep = true;
        scene.RunFixedUpdate();
        scene.StepSystems(0.02f);
        Time::inFixedStep = false;
    }
    SceneManager::Unload();
    Prefs::Close();
}

}  // namespace

BENCHMARK(StepCars)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);
