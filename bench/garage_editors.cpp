// The cost of the garage's wheel and part editors on the shown car: opening and closing the rim
// editor (ten rims and seven tyre sizes spawned at four wheels, the stored wheels fitted again), one
// step of its selector (previews switched, nothing spawned), and the same for the parts menu.
#include <benchmark/benchmark.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "garage/main_garage_manager.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"

namespace nl {
namespace {

struct GarageBench {
    GameLoop loop;
    MainGarageManager* mg = nullptr;
    GarageBench() {
        RegisterAllModules();
        Prefs::OpenInMemory();
        TheManager::Reset();
        Time::Reset();
        loop.Reset();
        mg = SceneManager::LoadSceneNow(MainGarageManager::kSceneName).FindComponent<MainGarageManager>();
        for (int i = 0; i < 3; ++i) loop.Frame(1 / 60.0f);
        mg->CallOperation("DisableCareerCreatedParent");
        mg->CallOperation("OpenCars");
    }
    ~GarageBench() { SceneManager::Unload(); }
    void Frame() { loop.Frame(1 / 60.0f); }
};

// Open, then back to the car menu; the frame after lets the removed previews go.
void BM_RimEditorOpenAndClose(benchmark::State& state) {
    GarageBench g;
    for (auto _ : state) {
        g.mg->CallOperation("OpenRims");
        g.mg->CallOperation("BackButton");
        g.Frame();
    }
}
BENCHMARK(BM_RimEditorOpenAndClose)->Unit(benchmark::kMicrosecond);

void BM_RimEditorStep(benchmark::State& state) {
    GarageBench g;
    g.mg->CallOperation("OpenRims");
    int direction = 1, n = 0;
    for (auto _ : state) {
        g.mg->CallOperation(direction > 0 ? "NextRim" : "PreviousRim");
        if (++n % 9 == 0) direction = -direction;
    }
}
BENCHMARK(BM_RimEditorStep)->Unit(benchmark::kMicrosecond);

void BM_PartsMenuOpenAndClose(benchmark::State& state) {
    GarageBench g;
    for (auto _ : state) {
        g.mg->CallOperation("OpenParts");
        g.mg->CallOperation("OpenSpoilers");
        g.mg->CallOperation("BackButton");
        g.Frame();
    }
}
BENCHMARK(BM_PartsMenuOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nl
