// Start-up: the game binary launched as a player launches it, timed from the launch to the line the
// game logs when a scene's first frame is shown (NIGHTLINE_STARTUP_TIMING=1, app/startup_timing.h).
//   build/bench/bench_startup --benchmark_filter=Headless        headless, to the first garage frame
//   DISPLAY=:78 build/bench/bench_startup --benchmark_filter=Window   the window (Xvfb + llvmpipe)
//   DISPLAY=:78 build/bench/bench_startup --benchmark_filter=World    garage to the first world frame
// Each runs the binary seven times and reports the median, the fastest and the slowest launch, and the
// game's own CPU time (all its threads, the GL driver's included) over the same span.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLaunches = 7;

fs::path GameBinary() {
    if (const char* bin = std::getenv("NIGHTLINE_BIN"); bin && *bin) return bin;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "nightline";
}

struct Launch {
    double ms = -1;   // launch (or, with a from scene, leaving it) to the first frame of the scene
    double cpu = -1;  // the game's CPU over the same span, as it logs it
};

// Runs the game with args and waits for its "first frame of <scene>" line.
Launch Run(const std::vector<std::string>& args, const std::string& scene) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string exe = GameBinary().string();
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("NIGHTLINE_STARTUP_TIMING", "1", 1);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Launch result;
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    const std::string wanted = "startup: first frame of \"" + scene + "\" ";
    FILE* in = fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        const std::string l = line;
        if (l.rfind(wanted, 0) != 0) continue;
        double logged = 0, cpu = 0;
        const size_t at = wanted.size();
        std::sscanf(l.c_str() + at, "%lf", &logged);
        if (const size_t comma = l.find(", ", at); comma != std::string::npos)
            std::sscanf(l.c_str() + comma + 2, "%lf", &cpu);
        // The first scene from the launch itself (the game's own figure starts after the loader ran);
        // a later scene from the game's figure, which starts where the garage was left.
        result.ms = l.find("after the start") != std::string::npos
                        ? std::chrono::duration<double, std::milli>(Clock::now() - start).count()
                        : logged;
        result.cpu = cpu;
    }
    fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

void Report(benchmark::State& state, const std::vector<std::string>& args, const std::string& scene,
            const fs::path& profile, bool freshEachTime) {
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            if (freshEachTime)
                fs::remove(profile), fs::remove(profile.string() + "-wal"),
                    fs::remove(profile.string() + "-shm");
            const Launch l = Run(args, scene);
            if (l.ms < 0) {
                state.SkipWithError(
                    ("no \"first frame of " + scene + "\" line from " + GameBinary().string()).c_str());
                return;
            }
            ms.push_back(l.ms);
            cpu.push_back(l.cpu);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
}

fs::path Profile(const char* name) {
    return fs::temp_directory_path() / (std::string("nightline-bench-") + name + ".db");
}

bool HaveDisplay(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return true;
    state.SkipWithError("no DISPLAY (start Xvfb and set DISPLAY)");
    return false;
}

void BM_StartHeadless(benchmark::State& state) {
    const fs::path p = Profile("headless");
    const bool fresh = state.range(0) != 0;
    Run({"--headless", "--profile", p.string(), "--frames", "1"}, "MainGarage");  // a returning player
    Report(state, {"--headless", "--profile", p.string(), "--frames", "1"}, "MainGarage", p, fresh);
}
BENCHMARK(BM_StartHeadless)->ArgName("fresh")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const fs::path p = Profile("window");
    const bool fresh = state.range(0) != 0;
    Run({"--headless", "--profile", p.string(), "--frames", "1"}, "MainGarage");
    Report(state, {"--profile", p.string(), "--frames", "1"}, "MainGarage", p, fresh);
}
BENCHMARK(BM_StartWindow)->ArgName("fresh")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The drive menu's free mode, after a second in the garage; timed from the frame that leaves the
// garage (after its 0.3 s fade) through the loading scene to the world's first frame.
void BM_GarageToWorld(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    if (window && !HaveDisplay(state)) return;
    const fs::path p = Profile("world");
    const fs::path script = fs::temp_directory_path() / "nightline-bench-world.txt";
    std::ofstream(script) << "1.00 click DriveButton\n"
                             "1.60 click FreeModeButton\n2.40 quit\n";
    Run({"--headless", "--profile", p.string(), "--frames", "1"}, "MainGarage");
    std::vector<std::string> args = {"--profile", p.string(), "--input", script.string()};
    if (!window) args.insert(args.begin(), "--headless");
    Report(state, args, "Freeroam", p, false);
}
BENCHMARK(BM_GarageToWorld)->ArgName("window")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
