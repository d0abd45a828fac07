#include "engine/audio/reverb.h"

#include <algorithm>
#include <cmath>

namespace nl {

namespace {
// Delay lengths in samples at 44.1 kHz: mutually prime-ish, so the echoes never line up.
constexpr int kCombSamples[4] = {1116, 1188, 1277, 1356};
constexpr int kAllpassSamples[2] = {556, 441};
constexpr float kAllpassFeedback = 0.5f;
constexpr float kInputGain = 0.06f;  // four combs at high feedback: keep the sum below the dry level
constexpr float kSilent = 1e-7f;     // below this the tail is inaudible (-140 dB)
}  // namespace

void Reverb::SetSend(float target) { target_ = std::clamp(target, 0.0f, 1.0f); }

void Reverb::Resize(int rate) {
    rate_ = rate;
    const double k = rate / 44100.0;
    for (int i = 0; i < 4; ++i) {
        combs_[i].buffer.assign(std::max<std::size_t>(1, static_cast<std::size_t>(kCombSamples[i] * k)),
                                0.0f);
        combs_[i].at = 0;
        combs_[i].filtered = 0;
    }
    for (int i = 0; i < 2; ++i) {
        allpasses_[i].buffer.assign(
            std::max<std::size_t>(1, static_cast<std::size_t>(kAllpassSamples[i] * k)), 0.0f);
        allpasses_[i].at = 0;
    }
}

void Reverb::Process(float* out, int frames, int rate) {
    if (rate <= 0 || frames <= 0) return;
    if (idle_ && target_ <= 0) return;
    if (rate != rate_) Resize(rate);
    idle_ = false;
    // The send glides over about 20 ms.
    const float glide = 1.0f - std::exp(-1.0f / (0.02f * static_cast<float>(rate)));
    float loudest = 0;
    for (int i = 0; i < frames; ++i) {
        send_ += (target_ - send_) * glide;
        const float in = out[i] * send_ * kInputGain;
        float room = 0;
        for (Comb& c : combs_) {
            const float delayed = c.buffer[c.at];
            c.filtered = delayed * (1 - damping) + c.filtered * damping;
            c.buffer[c.at] = in + c.filtered * roomFeedback;
            if (++c.at == c.buffer.size()) c.at = 0;
            room += delayed;
        }
        for (Allpass& a : allpasses_) {
            const float delayed = a.buffer[a.at];
            a.buffer[a.at] = room + delayed * kAllpassFeedback;
            if (++a.at == a.buffer.size()) a.at = 0;
            room = delayed - room;
        }
        out[i] += room * wet;
        loudest = std::max(loudest, std::fabs(room));
    }
    // Sent nothing and rang out: clear the rooms so the next send starts from silence.
    if (target_ <= 0 && send_ < kSilent && loudest < kSilent) {
        send_ = 0;
        idle_ = true;
        Resize(rate_);
    }
}

}  // namespace nl
