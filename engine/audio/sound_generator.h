#pragma once
// The game's built-in sounds, made from simple synthesis so the repository carries no recorded audio.
// "nightline gen-sounds [CONTENT_DIR]" writes them as mono 22050 Hz WAV files under the content root.
#include <string>
#include <vector>

namespace nl {

struct GeneratedSound {
    std::string path;  // resource path with ".wav"
    std::vector<float> samples;
};

constexpr int kGeneratedSoundRate = 22050;

// The same bytes on every run (fixed noise seed).
std::vector<GeneratedSound> GenerateSounds();
// Writes every sound below contentDir; returns false with a log line when a file cannot be written.
bool WriteGeneratedSounds(const std::string& contentDir);

}  // namespace nl
