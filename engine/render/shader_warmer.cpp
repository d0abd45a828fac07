/*
 * Draws one tiny triangle for each combination of program and render state, so the driver does its
 * compiling ahead of real drawing. The constructor lays out the fixed plan of steps, and warm_
 * runs beside it with one flag per step. WarmSome works through the cold steps a scene's light
 * reach can use, within a time budget, and can be called again until none are left.
 */
#include "engine/render/shader_warmer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>

#include "engine/render/gl_functions.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_cache_record.h"

namespace nl {

ShaderWarmer::ShaderWarmer(bool keepPrograms) : keepPrograms_(keepPrograms) {
    for (int i = 0; i < kLitVariants; ++i) {
        const bool shadow = (i & kLitShadow) != 0;
        // Only light counts that LitLightsFor maps to themselves get steps; a count it rounds to
        // another one has no variant of its own in use.
        if (LitLightsFor(i / kLitPerCount) != i / kLitPerCount) continue;  // never drawn
        steps_.push_back({i, Blend::Opaque, true, shadow});
        steps_.push_back({i, Blend::Alpha, false, shadow});
    }
    steps_.push_back({kUnlitSlot, Blend::Opaque, true, false});
    steps_.push_back({kUnlitSlot, Blend::Alpha, false, false});
    steps_.push_back({kUnlitSlot, Blend::Additive, false, false});
    steps_.push_back({kProjectorSlot, Blend::Darken, false, false});
    steps_.push_back({kProjectorSlot, Blend::Additive, false, false});
    steps_.push_back({kFlareSlot, Blend::Additive, false, false});
    warm_.assign(steps_.size(), false);
}

// Programs that are not lit are needed whatever the lights. For lit ones both ends of the reach
// are rounded the same way as the slots, so the comparison is between like counts.
bool ShaderWarmer::Uses(LightReach reach, const Step& step) {
    if (step.slot >= kLitVariants) return true;
    const int lights = step.slot / kLitPerCount;
    return lights >= LitLightsFor(reach.fewest) && lights <= LitLightsFor(reach.most) &&
           (!step.shadow || reach.shadow);
}

std::uint64_t ShaderWarmer::PlanHash() const {
    std::uint64_t h = HashText("");
    for (const Step& s : steps_) {
        // Widening the fields to int keeps struct padding out of the hash. Each step is chained on
        // the last, so reordering the plan changes the result as well.
        const int fields[] = {s.slot, static_cast<int>(s.blend), s.opaque, s.shadow};
        h = HashText({reinterpret_cast<const char*>(fields), sizeof fields}, h);
    }
    return h;
}

// Several steps can share one program under different blend states, so all of them go cold
// together.
void ShaderWarmer::Forget(int slot) {
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].slot == slot) warm_[i] = false;
}

// Returns the number of steps when nothing in reach is cold, which callers treat as finished.
size_t ShaderWarmer::FirstCold(LightReach reach) const {
    size_t i = 0;
    while (i < steps_.size() && (warm_[i] || !Uses(reach, steps_[i]))) ++i;
    return i;
}

void ShaderWarmer::WarmSome(GlContext& gl, unsigned shadowMap, LightReach reach, double budgetMs,
                            size_t limit) {
    // The limit is a position in the plan, not a number of steps to run: 4 allows steps 0 to 3
    // only.
    limit = std::min(limit, steps_.size());
    size_t next = FirstCold(reach);
    if (next >= limit) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    GlState& state = gl.state;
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
    // Time is checked after a step, so each call that gets this far handles at least one step even
    // with a budget of 0.
    do {
        const Step& s = steps_[next];
        // Marked before the program is checked, so one that fails to build is passed over instead
        // of being found cold again forever.
        warm_[next] = true;
        GlProgram& p = gl.programs.Get(s.slot);
        if (!p.id) {
            next = FirstCold(reach);
            continue;
        }
        state.Use(p);
        gl::UniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, id.m.data());
        gl::UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, id.m.data());
        state.BindTex0(gl.store.white());  // sampled as every content picture is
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
        // Steps of one slot stand next to each other in the plan, so the program is kept until the
        // next cold step needs a different one.
        if (!keepPrograms_ && (next >= steps_.size() || steps_[next].slot != s.slot)) {
            // The program is unbound and the cached bindings dropped before release, so the state
            // tracker cannot take a reused id for the one still bound.
            gl::UseProgram(0);
            state.ForgetBindings();
            gl.programs.Release(s.slot);
        }
    } while (next < limit &&
             std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
    // Puts back depth test, depth writes, blending and culling, which the steps above changed.
    gl::DepthFunc(GL_LEQUAL);
    state.DepthWrite(true);
    state.SetBlend(Blend::Opaque);
    state.Cull(true);
}

}  // namespace nl
