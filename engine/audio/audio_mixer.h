#pragma once
// Mixing of playing voices into an output buffer, resampling each clip by its pitch (linear
// interpolation). Pure functions of their inputs, so the device thread and tests use the same code.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nl {

struct Voice {
    std::uint64_t id = 0;      // which play of which source
    std::uint64_t source = 0;  // the source's id (all its voices go when it does)
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip samples
    float gain = 1;       // volume, listener volume included
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool done = false;  // a non-looping voice ran past its end
};

// Adds frames of every voice into out (mono, outRate Hz) and advances them; out is not cleared.
void MixVoices(std::vector<Voice>& voices, float* out, int frames, int outRate);

}  // namespace nl
