// Reading a large content file: a long array of small objects, the shape of the map and of generated
// tables, at sizes that double. Linear parsing keeps the time per megabyte the same at every size.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources.h"

namespace {

std::string ArrayOfObjects(std::size_t bytes) {
    std::string text = "{\"boxes\": [";
    for (int k = 0; text.size() < bytes; ++k) {
        if (k) text += ',';
        text += "{\"area\": \"Port\", \"kind\": \"container\", \"c\": [" + std::to_string(k % 1000) +
                ", 1.5, -12.25], \"s\": [6, 2.6, 2.4]}";
    }
    return text + "]}";
}

void BM_ParseContentArrayOfObjects(benchmark::State& state) {
    const std::string text = ArrayOfObjects(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) benchmark::DoNotOptimize(nl::ParseContent(text, "bench.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseContentArrayOfObjects)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
