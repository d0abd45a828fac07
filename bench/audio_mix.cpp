// Cost of one sound-card block (1024 frames at 44.1 kHz, 23 ms of sound) on the audio thread: the
// voices of a busy world mixed, then the same with the reverb zone's room on, so the room's share of
// the block is plain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/reverb.h"

namespace {

constexpr int kRate = 44100, kBlock = 1024;

// The engine, the skid and six one-shots: a world's worst moment.
std::vector<nl::Voice> BusyWorld() {
    std::vector<float> tone(kRate);
    for (int i = 0; i < kRate; ++i) tone[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = nl::AudioClip::FromSamples("tone", kRate, tone);
    std::vector<nl::Voice> voices(8);
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i].id = i + 1;
        voices[i].clip = clip;
        voices[i].pitch = 0.8f + 0.1f * static_cast<float>(i);
        voices[i].loop = true;
        voices[i].gain = 0.5f;
    }
    return voices;
}

void BM_MixBlock(benchmark::State& state) {
    auto voices = BusyWorld();
    std::vector<float> out(kBlock);
    nl::Reverb room;
    room.SetSend(state.range(0) ? 1.0f : 0.0f);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        nl::MixVoices(voices, out.data(), kBlock, kRate);
        room.Process(out.data(), kBlock, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(state.range(0) ? "in a reverb zone" : "dry");
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(1);

}  // namespace
