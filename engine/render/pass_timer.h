#pragma once
// NIGHTLINE_RENDER_TIMING=1: waits for the GL after each pass and logs the mean cost of every pass each
// 300 frames. The waits cost throughput, so only profiling runs switch it on.
#include <array>
#include <chrono>

namespace nl {

enum RenderPass {
    kShadowPass,
    kOpaquePass,
    kProjectorPass,
    kSkidPass,
    kTransparentPass,
    kParticlePass,
    kFlarePass,
    kEffectPass,
    kUiPass,
    kPassCount
};

class PassTimer {
public:
    bool on = false;
    void Start();
    void End(RenderPass pass);
    void FrameDone(int draws);

private:
    using Clock = std::chrono::steady_clock;
    std::array<double, kPassCount> sum_{};
    int frames_ = 0;
    Clock::time_point mark_;
};

}  // namespace nl
