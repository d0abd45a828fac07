/*
 * Builds a fixed list of sounds from sines and filtered noise and writes them as WAV files. Make
 * underlies them all: it calls a function of time once per sample, in order. The noise and glide
 * generators depend on that, since their lambdas carry state from one sample to the next. Edges
 * then fades both ends, except for the engine loop and the music.
 */
#include "engine/audio/sound_generator.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"

namespace nl {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr int kRate = kGeneratedSoundRate;

// A xorshift generator: the same seed gives the same values on every run. The seed must not be 0,
// because a zero state stays zero.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// seconds of f(t, i) for i in 0..n
std::vector<float> Make(float seconds, const std::function<float(float)>& f) {
    // Fractions of a sample are dropped: 0.03 s is 661.5 samples and gives 661.
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / kRate);
    return s;
}

// Short fades at both ends so one-shot clips never click.
std::vector<float> Edges(std::vector<float> s, float fade = 0.004f) {
    // Capped at half the clip so the two ramps cannot overlap. The default 4 ms is 88 samples; an
    // empty clip gives 0 and skips the loop with its division.
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(fade * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    return s;
}

float Sine(float hz, float t) { return std::sin(kTau * hz * t); }

std::vector<float> Beep(float hz, float seconds) {
    return Edges(Make(seconds, [=](float t) {
        // The partials add up to at most 0.5 * 1.3 = 0.65, so the beep stays within -1 to 1.
        return 0.5f * (Sine(hz, t) + 0.3f * Sine(2 * hz, t)) * std::exp(-3.0f * t);
    }));
}

std::vector<float> Click(float hz) {
    // The decay leaves about 1% after 30 ms. The fade is cut to 1 ms (22 samples) because a longer
    // one would swallow the loud start.
    return Edges(Make(0.03f, [=](float t) { return 0.7f * Sine(hz, t) * std::exp(-150.0f * t); }), 0.001f);
}

// Low-passed noise with a decay: crashes, skids, hiss.
std::vector<float> Burst(float seconds, float decay, float smooth, float gain, std::uint32_t seed) {
    Noise n{seed};
    float y = 0;
    return Edges(Make(seconds, [&](float t) {
        // A one-pole low-pass: y moves the fraction smooth of the way to each new noise value, so
        // 0.15 sounds dull and 0.95 is close to raw noise. With a decay of 0 the level holds for
        // the whole clip.
        y += smooth * (n.Next() - y);
        return gain * y * std::exp(-decay * t);
    }));
}

// A tone gliding from f0 to f1 (whooshes, voices, the gravity drop).
std::vector<float> Glide(float seconds, float f0, float f1, float gain, float buzz) {
    float phase = 0;
    return Edges(Make(seconds, [&](float t) {
        const float f = f0 + (f1 - f0) * t / seconds;
        // The phase is summed step by step because f changes. Computing sin(kTau * f * t) instead
        // would sweep too far: a glide from 200 to 900 Hz would end at 1600 Hz.
        phase += kTau * f / kRate;
        const float env = std::sin(std::numbers::pi_v<float> * t / seconds);
        return gain * env *
               (std::sin(phase) + buzz * std::sin(2 * phase) + buzz * 0.5f * std::sin(3 * phase));
    }));
}

// Whole cycles of every partial in one second, so the loop has no seam.
std::vector<float> EngineLoop() {
    return Make(1.0f, [](float t) {
        // The weights add up to 0.83, which leaves headroom below 1.
        return 0.35f * Sine(55, t) + 0.25f * Sine(110, t) + 0.15f * Sine(165, t) + 0.08f * Sine(330, t);
    });
}

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
float NoteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A plain synth pattern at 120 bpm: a bass note per beat and an eighth-note arpeggio.
std::vector<float> Music(float seconds, const std::vector<int>& roots, bool intro) {
    return Make(seconds, [&](float t) {
        const float beat = 0.5f;
        const int b = static_cast<int>(t / beat);
        // One root per beat, starting over at the end of the list: four roots in a 4 s clip play
        // twice. The list must not be empty, as its size is the divisor.
        const int root = roots[b % roots.size()];
        const float tb = t - b * beat;
        const float e = 0.25f;
        const int step = static_cast<int>(t / e);
        const float te = t - step * e;
        static const int chord[4] = {0, 3, 7, 12};
        // The step count runs on across beats, two steps to each, so even beats play offsets 0 and
        // 3 and odd beats 7 and 12.
        const float arp = NoteHz(root + 12 + chord[step % 4]);
        float s = 0.3f * Sine(NoteHz(root - 12), t) * std::exp(-2.0f * tb);
        s += 0.15f * Sine(arp, t) * std::exp(-8.0f * te);
        // The intro rises in a straight line and reaches full level at 80% of its length.
        if (intro) s *= std::min(1.0f, t / (seconds * 0.8f));
        return s;
    });
}

}  // namespace

// Each Burst has a seed of its own, so sounds of similar shape do not share the same noise.
std::vector<GeneratedSound> GenerateSounds() {
    return {
        {"Sounds/EngineLoop.wav", EngineLoop()},
        {"Sounds/Click.wav", Click(2000)},
        {"Sounds/Select.wav", Click(1200)},
        {"Audios/GeneralClick.wav", Click(1600)},
        {"Sounds/Three.wav", Beep(660, 0.25f)},
        {"Sounds/Two.wav", Beep(660, 0.25f)},
        {"Sounds/One.wav", Beep(660, 0.25f)},
        {"Sounds/Go.wav", Beep(1320, 0.6f)},
        {"Sounds/Crash.wav", Burst(0.7f, 6, 0.15f, 1.6f, 11)},
        {"Sounds/SmallCrash.wav", Burst(0.3f, 12, 0.25f, 1.2f, 12)},
        {"Sounds/Skid.wav", Burst(1.0f, 0, 0.4f, 0.5f, 13)},
        {"Sounds/NosStart.wav", Glide(0.5f, 200, 900, 0.4f, 0.6f)},
        {"Sounds/NosLoop.wav", Burst(1.0f, 0, 0.8f, 0.3f, 14)},
        {"Sounds/BlowOff.wav", Burst(0.4f, 9, 0.9f, 0.6f, 15)},
        {"Sounds/Purchased.wav", Glide(0.6f, 523, 1046, 0.4f, 0.2f)},
        {"Sounds/Upgrade.wav", Glide(0.4f, 330, 660, 0.4f, 0.4f)},
        {"Sounds/Install.wav", Burst(0.25f, 18, 0.5f, 1.0f, 16)},
        {"Sounds/Install2.wav", Burst(0.2f, 24, 0.45f, 1.1f, 19)},
        {"Sounds/Install3.wav", Burst(0.3f, 13, 0.55f, 0.9f, 23)},
        {"Sounds/Paint.wav", Burst(0.5f, 3, 0.95f, 0.35f, 17)},
        {"Sounds/SpeedCaptured.wav", Click(3000)},
        {"Sounds/GravityDown.wav", Glide(0.6f, 600, 150, 0.4f, 0.3f)},
        {"Audios/CrashHuman/Voice1.wav", Glide(0.35f, 320, 170, 0.5f, 0.8f)},
        {"Audios/CrashHuman/Voice2.wav", Glide(0.3f, 260, 140, 0.5f, 0.9f)},
        {"Sounds/MusicIntro.wav", Music(1.0f, {0, 0}, true)},
        {"Sounds/MusicLoop.wav", Music(4.0f, {0, -4, -7, -2}, false)},
    };
}

bool WriteGeneratedSounds(const std::string& contentDir) {
    namespace fs = std::filesystem;
    for (const auto& s : GenerateSounds()) {
        const fs::path file = fs::path(contentDir) / s.path;
        std::error_code ec;
        // An error here is not reported on its own; a folder that could not be made shows up as a
        // failed write below.
        fs::create_directories(file.parent_path(), ec);
        const auto bytes = EncodeWav(s.samples, kRate);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            LogError("gen-sounds: " + file.string() + ": cannot be written");
            // Stops at the first failure; files written before it stay on disk.
            return false;
        }
        Log("gen-sounds: wrote " + file.string());
    }
    return true;
}

}  // namespace nl
