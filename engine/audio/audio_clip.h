#pragma once
// A sound loaded from content: mono float samples at the file's own rate. WAV files in PCM 8/16/24/32-bit
// or 32-bit float, any channel count (mixed down to mono: the game's sounds are not positional).
#include <memory>
#include <string>
#include <vector>

namespace nl {

class AudioClip {
public:
    std::string name;  // resource path it was loaded from, or the generator's name
    int frequency = 22050;
    std::vector<float> samples;  // mono, -1 to 1

    float length() const { return frequency > 0 ? static_cast<float>(samples.size()) / frequency : 0.0f; }

    // The clip at a resource path, with or without ".wav" ("Audios/GeneralClick", "Sounds/Click.wav");
    // cached. Throws ContentError naming the file when it is missing or not a readable WAV.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Every .wav below folder (subfolders included), in byte order of their paths.
    static std::vector<std::shared_ptr<AudioClip>> LoadAll(const std::string& folder);
    // Parses WAV bytes; where names the source in errors.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<unsigned char>& bytes,
                                              const std::string& where);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency,
                                                  std::vector<float> samples);
    // Forgets cached clips nothing else holds (between scenes).
    static void UnloadUnused();
};

// Writes mono 16-bit PCM WAV bytes (the sound generator and tests use it).
std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int frequency);

}  // namespace nl
