// A burst of timed sequences started in one frame (an input script with many lines at the same time,
// a scene that starts a sequence per object): the time per start stays the same as the burst grows.
#include <benchmark/benchmark.h>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sequence.h"

namespace {

nl::Sequence WaitsAFrame() { co_await nl::WaitFrame(); }
nl::Sequence EndsAtOnce() { co_return; }

void BM_SequenceBurst(benchmark::State& state) {
    nl::SceneManager::RegisterBuilder("BenchSequences", [](nl::Scene&) {});
    for (auto _ : state) {
        nl::Scene& scene = nl::SceneManager::LoadSceneNow("BenchSequences");
        nl::Component* owner = scene.CreateObject("owner")->AddComponent<nl::Component>();
        for (int64_t k = 0; k < state.range(0); ++k) {
            owner->StartSequence(WaitsAFrame());
            owner->StartSequence(EndsAtOnce());
        }
        benchmark::DoNotOptimize(scene.sequencer().Count());
        nl::SceneManager::Unload();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_SequenceBurst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
