#pragma once
// A small room reverb for the mixed output (mono): four damped comb filters in parallel, then two
// allpass filters in series, the classic arrangement that turns a dry sound into a diffuse tail. The
// send (how much of the dry sound enters the room) glides to its target, so switching the room on or
// off never clicks, and what is already ringing dies away by itself after the send drops to zero.
#include <array>
#include <vector>

namespace nl {

class Reverb {
public:
    // Adds the room to out in place (frames samples at rate Hz); the dry sound passes unchanged.
    void Process(float* out, int frames, int rate);
    void SetSend(float target);  // 0: no room; 1: the full room
    float send() const { return send_; }
    // Nothing enters and nothing rings: Process costs nothing.
    bool idle() const { return idle_; }

    float roomFeedback = 0.86f;  // how long the tail lasts (a large hall near 0.9)
    float damping = 0.3f;        // how quickly its highs fade, 0 to 1
    float wet = 0.45f;           // the tail's level beside the dry sound

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t at = 0;
        float filtered = 0;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t at = 0;
    };
    void Resize(int rate);
    std::array<Comb, 4> combs_;
    std::array<Allpass, 2> allpasses_;
    int rate_ = 0;
    float send_ = 0, target_ = 0;
    bool idle_ = true;
};

}  // namespace nl
