// The cost of building one car: the world assembly of the starting car (template, camera, materials,
// head light, performance) and the lighter menu build, each into a fresh scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/modules.h"
#include "car/starting_car.h"
#include "engine/component_registry.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"

namespace nl {
namespace {

// Runs before the timed loop, and again whenever the library calls the benchmark anew to settle
// its iteration count. The store is in memory, so the player's profile file is left alone.
void Prepare() {
    RegisterAllModules();
    Prefs::OpenInMemory();
    TheManager::Reset();
    EnsureStartingCar();
    // An empty scene, so that loading it adds little to the car's own cost.
    SceneManager::RegisterBuilder("BenchCar", [](Scene&) {});
}

void BM_WorldCarAssembly(benchmark::State& state) {
    Prepare();
    // A time taken without the vehicle controller would not stand for a whole world car, so the
    // benchmark reports an error instead.
    if (!ComponentRegistry::Has("VehicleController")) {
        state.SkipWithError("no vehicle controller registered");
        return;
    }
    for (auto _ : state) {
        Scene& scene = SceneManager::LoadSceneNow("BenchCar");
        SceneObject* spawn = scene.CreateObject("Spawn");
        TheManager::CreateCarForGamePlay(&spawn->transform);
        benchmark::DoNotOptimize(TheManager::carObject);
        // Only the unload is left out of the time; loading the empty scene and creating the spawn
        // object are counted.
        state.PauseTiming();
        SceneManager::Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorldCarAssembly)->Unit(benchmark::kMicrosecond);

void BM_MenuCarAssembly(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        Scene& scene = SceneManager::LoadSceneNow("BenchCar");
        SceneObject* spawn = scene.CreateObject("Spawn");
        TheManager::CreateCarForMenu(&spawn->transform, true);
        benchmark::DoNotOptimize(TheManager::carPartsSimple);
        state.PauseTiming();
        SceneManager::Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuCarAssembly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nl
