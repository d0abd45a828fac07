// Frame time of the window renderer at 1280x720: run under a display, in CI
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_frame_time
// Draws the arena with the car when it is registered ("Arena"), else the renderer's showcase scene, for
// 1 s of warm-up and 10 s of measured frames; reports the median and the worst frame after the first
// second (shader compiles and uploads must all happen before), and the CPU time of the whole process a
// frame (llvmpipe shades on the CPU, so this is the renderer's work, steadier than wall time under load).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/modules.h"
#include "bench/process_usage.h"
#include "engine/game_loop.h"
#include "engine/platform/backend.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace {

using bench::ProcessCpuMs;
using bench::ThreadCpuMs;

void BM_FrameTime1280x720(benchmark::State& state) {
    using namespace nl;
    std::string why;
    auto backend = CreateWindowBackend({1280, 720, false, "Nightline frame benchmark"}, why);
    if (!backend) {
        state.SkipWithError(("no display (run under xvfb-run): " + why).c_str());
        return;
    }
    RegisterAllModules();
    const char* env = std::getenv("NIGHTLINE_BENCH_SCENE");
    const std::string scene =
        env && *env ? env : (SceneManager::HasScene("Arena") ? "Arena" : "RenderShowcase");
    Time::Reset();
    GameLoop loop;
    loop.Reset();
    loop.render = [&](Scene& s) { backend->Render(s); };
    loop.beforeFrame = [&] { backend->PollEvents(); };
    SceneManager::LoadSceneNow(scene);
    // NIGHTLINE_BENCH_CALL names an operation of the scene's controller to call first, such as
    // "DisableCareerCreatedParent" to measure the garage without its welcome panel.
    if (const char* call = std::getenv("NIGHTLINE_BENCH_CALL");
        call && *call && SceneManager::current()->controller)
        SceneManager::current()->controller->CallOperation(call);
    std::vector<double> ms;
    double worstFirstSecond = 0;
    double cpuAtOneSecond = 0, threadAtOneSecond = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (true) {
            loop.Frame(backend->FrameTime());
            const auto now = Clock::now();
            const double frame = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            const double since = std::chrono::duration<double>(now - start).count();
            if (since < 1.0) {
                worstFirstSecond = std::max(worstFirstSecond, frame);
                cpuAtOneSecond = ProcessCpuMs();
                threadAtOneSecond = ThreadCpuMs();
            } else {
                ms.push_back(frame);
            }
            if (since > 11.0) break;
        }
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
    }
    const double cpuMs = ProcessCpuMs() - cpuAtOneSecond, threadMs = ThreadCpuMs() - threadAtOneSecond;
    SceneManager::Unload();
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["max_ms_after_1s"] = sorted.back();
    state.counters["max_ms_first_1s"] = worstFirstSecond;
    state.counters["cpu_ms_per_frame"] = cpuMs / ms.size();
    state.counters["game_thread_cpu_ms_per_frame"] = threadMs / ms.size();
    std::cerr << "scene " << scene << ": " << ms.size() << " frames, median " << sorted[sorted.size() / 2]
              << " ms, max after the first second " << sorted.back() << " ms, process CPU "
              << cpuMs / ms.size() << " ms a frame, game thread " << threadMs / ms.size() << " ms\n";
}
BENCHMARK(BM_FrameTime1280x720)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
