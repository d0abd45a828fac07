// The free-roam world with 30 traffic cars:
//   build/bench/bench_world --benchmark_filter=Step      headless: one frame of one 0.02 s physics step
//                                                        (the car, traffic, props, world logic, Bullet)
//   build/bench/bench_world --benchmark_filter=Headless  simulated seconds per CPU second, peak RSS
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_world --benchmark_filter=Frame
//                                                        render frame time driving through the city,
//                                                        peak and staged resident memory
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/modules.h"
#include "bench/process_usage.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/backend.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"

namespace {

using bench::PeakRssMb;
using bench::ProcessCpuMs;
using bench::RssMb;

void OpenWorld(nl::GameLoop& loop) {
    using namespace nl;
    RegisterAllModules();
    const auto file = std::filesystem::temp_directory_path() / "nightline_bench_world.db";
    std::filesystem::remove(file);
    Prefs::Open(file.string());
    // NIGHTLINE_BENCH_GRAPHICS_LEVEL=0|1|2 stores a graphics level first (far plane 250, 350, 400 m);
    // unset, the fresh profile's stored default applies.
    if (const char* level = std::getenv("NIGHTLINE_BENCH_GRAPHICS_LEVEL"); level && *level)
        Prefs::SetInt("CurrentGraphicsLevel", std::atoi(level));
    Time::Reset();
    Physics::Reset();
    loop.Reset();
    TheManager::trafficMode = true;
    SceneManager::LoadSceneNow("Freeroam");
    Input::SetAxis("Vertical", 1);  // down the boulevard
}

void BM_WorldStep(benchmark::State& state) {
    nl::GameLoop loop;
    OpenWorld(loop);
    for (int i = 0; i < 100; ++i) loop.Frame(0.02f);
    int frames = 0;
    for (auto _ : state) {
        loop.Frame(0.02f);
        // Keep to the city: back to the start of the boulevard every 40 s of driving.
        if (++frames % 2000 == 0) nl::SceneManager::current()->controller->CallOperation("ResetToRoad");
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
    nl::SceneManager::Unload();
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_WorldHeadless60s(benchmark::State& state) {
    for (auto _ : state) {
        nl::GameLoop loop;
        OpenWorld(loop);
        const double cpu0 = ProcessCpuMs();
        for (int i = 0; i < 3600; ++i) loop.Frame(1 / 60.0f);  // 60 s of the headless runner's frames
        const double cpu = (ProcessCpuMs() - cpu0) / 1000.0;
        state.counters["sim_s_per_cpu_s"] = 60.0 / std::max(cpu, 1e-6);
        state.counters["peak_rss_mb"] = PeakRssMb();
        nl::SceneManager::Unload();
    }
}
BENCHMARK(BM_WorldHeadless60s)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorldFrame1280x720(benchmark::State& state) {
    using namespace nl;
    std::string why;
    auto backend = CreateWindowBackend({1280, 720, false, "Nightline world benchmark"}, why);
    if (!backend) {
        state.SkipWithError(("no display (run under xvfb-run): " + why).c_str());
        return;
    }
    const double rssWindow = RssMb();
    GameLoop loop;
    OpenWorld(loop);
    const double rssLoaded = RssMb();
    loop.render = [&](Scene& s) { backend->Render(s); };
    loop.beforeFrame = [&] { backend->PollEvents(); };
    std::vector<double> ms;
    double worstAfter1s = 0, cpu0 = 0, rssFirstFrame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto t0 = start;
        int frame = 0;
        double elapsed = 0;
        auto last = t0;
        while (elapsed < 11) {
            loop.Frame(1 / 60.0f);
            const auto now = std::chrono::steady_clock::now();
            const double f = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            elapsed = std::chrono::duration<double>(now - t0).count();
            if (elapsed > 1) {
                if (ms.empty()) cpu0 = ProcessCpuMs();
                ms.push_back(f);
                worstAfter1s = std::max(worstAfter1s, f);
            }
            if (++frame == 1) rssFirstFrame = RssMb();
        }
    }
    const double cpu = ProcessCpuMs() - cpu0;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms_after_1s"] = worstAfter1s;
    state.counters["cpu_ms_per_frame"] = ms.empty() ? 0 : cpu / ms.size();
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["rss_window_mb"] = rssWindow;
    state.counters["rss_loaded_mb"] = rssLoaded;
    state.counters["rss_first_frame_mb"] = rssFirstFrame;
    SceneManager::Unload();
}
BENCHMARK(BM_WorldFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
