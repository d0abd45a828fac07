// The headless four-car race on autopilot: simulated race seconds per CPU second.
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/modules.h"
#include "engine/application.h"
#include "engine/command_line.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl {
namespace {

void BM_HeadlessRace(benchmark::State& state) {
    RegisterAllModules();
    CommandLine::Set("autopilot", "1");
    CommandLine::Set("laps", std::to_string(state.range(0)));
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        LogCapture quiet;
        const std::clock_t start = std::clock();
        Time::Reset();
        // A race that ended by quitting leaves this flag set, and the next iteration's frame loop
        // would then stop before its first frame.
        Application::quitRequested = false;
        GameLoop loop;
        loop.Reset();
        SceneManager::LoadSceneNow("Race");
        while (!Application::quitRequested && Time::time < 1200) loop.Frame(1 / 60.f);
        simulated += Time::time;
        SceneManager::Unload();
        // CPU time of the whole process, with loading and unloading the scene counted along with
        // the frames.
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    // The sum is divided by the iterations: three races of 200 s add up to 600 and report 200. The
    // ratio below is total over total, so it needs no averaging.
    state.counters["race_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["race_s_per_cpu_s"] = simulated / cpu;
    CommandLine::Clear();
}
BENCHMARK(BM_HeadlessRace)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nl
