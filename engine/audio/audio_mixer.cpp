/*
 * Resamples each active voice to the output rate and adds it to the buffer, keeping a fractional
 * position in the voice so that the next call continues from there.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

namespace nl {

void MixVoices(std::vector<Voice>& voices, float* out, int frames, int outRate) {
    for (auto& v : voices) {
        if (v.done || v.paused || !v.clip || v.clip->samples.empty() || v.pitch <= 0) continue;
        const auto& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        // A 22050 Hz clip at pitch 1 advances 0.5 samples per frame at 44100 Hz.
        const double step = static_cast<double>(v.pitch) * v.clip->frequency / outRate;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                v.position = std::fmod(v.position, n);
            }
            const std::size_t a = static_cast<std::size_t>(v.position);
            // The last sample blends into the first when looping and otherwise holds.
            const std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            out[i] += (s[a] + (s[b] - s[a]) * t) * v.gain;
            v.position += step;
        }
    }
}

}  // namespace nl
