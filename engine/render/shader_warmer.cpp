#include "engine/render/shader_warmer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>

#include "engine/render/gl_functions.h"
#include "engine/render/mesh.h"

namespace nl {

ShaderWarmer::ShaderWarmer(bool keepPrograms) : keepPrograms_(keepPrograms) {
    for (int i = 0; i < kLitVariants; ++i) {
        const bool tex = (i & kLitTexture) != 0, shadow = (i & kLitShadow) != 0;
        steps_.push_back({i, Blend::Opaque, true, tex, shadow});
        steps_.push_back({i, Blend::Alpha, false, tex, shadow});
    }
    for (bool tex : {false, true}) {
        steps_.push_back({kUnlitSlot, Blend::Opaque, true, tex, false});
        steps_.push_back({kUnlitSlot, Blend::Alpha, false, tex, false});
        steps_.push_back({kUnlitSlot, Blend::Additive, false, tex, false});
    }
    steps_.push_back({kProjectorSlot, Blend::Darken, false, false, false});
    steps_.push_back({kProjectorSlot, Blend::Additive, false, false, false});
    steps_.push_back({kFlareSlot, Blend::Additive, false, false, false});
    warm_.assign(steps_.size(), false);
}

bool ShaderWarmer::Uses(LightReach reach, const Step& step) {
    if (step.slot >= kLitVariants) return true;
    const int lights = step.slot / kLitPerCount;
    return lights >= reach.fewest && lights <= reach.most && (!step.shadow || reach.shadow);
}

void ShaderWarmer::Forget(int slot) {
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].slot == slot) warm_[i] = false;
}

size_t ShaderWarmer::FirstCold(LightReach reach) const {
    size_t i = 0;
    while (i < steps_.size() && (warm_[i] || !Uses(reach, steps_[i]))) ++i;
    return i;
}

void ShaderWarmer::WarmSome(GlContext& gl, unsigned shadowMap, LightReach reach, double budgetMs,
                            size_t limit) {
    limit = std::min(limit, steps_.size());
    size_t next = FirstCold(reach);
    if (next >= limit) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    GlState& state = gl.state;
    if (!mip_) {
        gl::GenTextures(1, &mip_);
        gl::BindTexture(GL_TEXTURE_2D, mip_);
        const std::uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
        UploadWithMipmaps(px, 2, 2);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        state.ForgetTex0();
    }
    // A corner pixel of the window, which the frame clears before it draws.
    const Vertex tri[3] = {{{-1, -1, 0}, {0, 1, 0}, {0, 0}, {255, 255, 255, 255}},
                           {{-0.999f, -1, 0}, {0, 1, 0}, {1, 0}, {255, 255, 255, 255}},
                           {{-1, -0.999f, 0}, {0, 1, 0}, {0, 1}, {255, 255, 255, 255}}};
    const std::vector<Vertex> v(std::begin(tri), std::end(tri));
    const Mat4 id = Mat4::Identity();
    state.BindTarget(nullptr, 1, 1);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadowMap);
    gl::ActiveTexture(GL_TEXTURE0);
    do {
        const Step& s = steps_[next];
        warm_[next] = true;
        GlProgram& p = gl.programs.Get(s.slot);
        if (!p.id) {
            next = FirstCold(reach);
            continue;
        }
        state.Use(p);
        gl::UniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, id.m.data());
        gl::UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, id.m.data());
        state.BindTex0(s.mipmapped ? mip_ : gl.store.white());
        state.SetBlend(s.blend);
        state.DepthWrite(s.opaque);
        gl::DepthFunc(s.opaque ? GL_LESS : GL_LEQUAL);
        state.Cull(s.opaque);
        gl.store.StreamVertices(v);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        // The driver builds its code for the state when the draw runs; waiting here keeps the cost
        // inside this call's budget instead of in the frame's own draws.
        gl::Finish();
        next = FirstCold(reach);
        if (!keepPrograms_ && (next >= steps_.size() || steps_[next].slot != s.slot)) {
            gl::UseProgram(0);
            state.ForgetBindings();
            gl.programs.Release(s.slot);
        }
    } while (next < limit &&
             std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
    gl::DepthFunc(GL_LEQUAL);
    state.DepthWrite(true);
    state.SetBlend(Blend::Opaque);
    state.Cull(true);
    if (Done(reach)) {  // made again if the reach grows
        gl::DeleteTextures(1, &mip_);
        mip_ = 0;
        state.ForgetTex0();
    }
}

}  // namespace nl
