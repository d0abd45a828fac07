// Cost of one profile write (committed, WAL) and one read through Prefs, next to a bare SQLite
// upsert on the same kind of file for scale.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "profile/prefs.h"

namespace {

struct TempFile {
    std::string dir, path;
    TempFile() {
        std::string pattern = "/tmp/nightline-bench-XXXXXX";
        dir = mkdtemp(pattern.data());
        path = dir + "/profile.db";
    }
    ~TempFile() { std::filesystem::remove_all(dir); }
};

// Also reports the median and 99th percentile of single writes: the mean carries the WAL
// checkpoint (an fsync every 1000 commits), the median is what one write usually costs.
void BM_PrefsSetInt(benchmark::State& state) {
    TempFile file;
    nl::Prefs::Open(file.path);
    int n = 0;
    std::vector<double> us;
    us.reserve(1 << 20);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        nl::Prefs::SetInt("Cash", ++n);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["write_p50_us"] = us[us.size() / 2];
    state.counters["write_p99_us"] = us[us.size() * 99 / 100];
    nl::Prefs::Close();
}
BENCHMARK(BM_PrefsSetInt)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrefsSetColor(benchmark::State& state) {
    TempFile file;
    nl::Prefs::Open(file.path);
    float r = 0;
    for (auto _ : state) nl::Prefs::SetColor("010CurrentBodyColor", nl::Color(r += 0.001f, 0.5f, 0.25f, 1));
    nl::Prefs::Close();
}
BENCHMARK(BM_PrefsSetColor)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrefsGetInt(benchmark::State& state) {
    TempFile file;
    nl::Prefs::Open(file.path);
    for (int k = 0; k < 2000; ++k) nl::Prefs::SetInt("Key" + std::to_string(k), k);
    nl::Prefs::SetInt("Cash", 100);
    for (auto _ : state) benchmark::DoNotOptimize(nl::Prefs::GetInt("Cash"));
    nl::Prefs::Close();
}
BENCHMARK(BM_PrefsGetInt)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrefsGetColor(benchmark::State& state) {
    TempFile file;
    nl::Prefs::Open(file.path);
    nl::Prefs::SetColor("010CurrentBodyColor", nl::Color(1, 0.5f, 0.25f, 1));
    for (auto _ : state) benchmark::DoNotOptimize(nl::Prefs::GetColor("010CurrentBodyColor"));
    nl::Prefs::Close();
}
BENCHMARK(BM_PrefsGetColor)->Repetitions(15)->ReportAggregatesOnly(true);

// Opening a profile with all its checks (header, page count, quick_check): 2,000 and 5,000 keys of
// 200-byte texts, about 0.5 and 1.2 MB.
void BM_PrefsOpen(benchmark::State& state) {
    TempFile file;
    nl::Prefs::Open(file.path);
    for (int k = 0; k < state.range(0); ++k) nl::Prefs::SetString("Key" + std::to_string(k), std::string(200, 'x'));
    nl::Prefs::Close();
    for (auto _ : state) {
        nl::Prefs::Open(file.path);
        nl::Prefs::Close();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path));
}
BENCHMARK(BM_PrefsOpen)->Arg(2000)->Arg(5000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The floor: SQLite's own upsert with the same settings (WAL, synchronous=NORMAL, exclusive lock).
void BM_RawSqliteUpsert(benchmark::State& state) {
    TempFile file;
    sqlite3* db = nullptr;
    sqlite3_open(file.path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, kind, value) VALUES('Cash', 0, ?1) "
                       "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value",
                       -1, &st, nullptr);
    int n = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, ++n);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
