/*
 * Runs a camera's image effects as a chain of full-screen draws between textures. Begin picks the
 * target the scene has to be drawn into, and Finish then takes that picture through motion blur
 * and blur into out. Both test the list's effects, so these must not change in between. Init has
 * to run first, since every draw uses its quad.
 */
#include "engine/render/post_effects.h"

#include <algorithm>

#include "engine/render/gl_functions.h"

namespace nl {

void PostEffects::Init(GlContext& gl) {
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl::GenVertexArrays(1, &quadVao_);
    gl::BindVertexArray(quadVao_);
    gl::GenBuffers(1, &quadVbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    gl::BindVertexArray(0);
    // The vertex array was bound past GlState, whose remembered binding would now be wrong.
    gl.state.ForgetVao();
}

GlTarget* PostEffects::Begin(GlContext& gl, const DrawList& list, GlTarget& out) {
    if (!list.effects.any()) return &out;
    gl.store.MakeTarget(work_, out.w, out.h);
    return &work_;
}

void PostEffects::FullScreen(GlContext& gl, unsigned source, Vec2 step, unsigned history, float mix) {
    GlState& st = gl.state;
    GlProgram& post = gl.programs.Get(kPostSlot);
    st.Use(post);
    st.SetBlend(Blend::Opaque);
    st.DepthTest(false);
    st.DepthWrite(false);
    st.Cull(false);
    st.BindTex0(source);
    gl::Uniform2f(post.U("uStep"), step.x, step.y);
    gl::Uniform1f(post.U("uHistoryMix"), history ? mix : 0.0f);
    // The history goes to unit 1 by direct calls, and unit 0 is made active again for the binds
    // that follow.
    if (history) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, history);
        gl::ActiveTexture(GL_TEXTURE0);
    }
    st.BindVao(quadVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
    ++st.draws;
    st.DepthTest(true);
    st.Cull(true);
}

void PostEffects::Finish(GlContext& gl, const DrawList& list, GlTarget& out) {
    const ImageEffects& fx = list.effects;
    if (!fx.any()) return;
    const int w = out.w, h = out.h;
    GlState& st = gl.state;
    unsigned source = work_.color;
    if (fx.motionBlur) {
        GlTarget& hist = histories_[list.view.camera];
        // Must be read before MakeTarget gives the target its new size. A new or resized history
        // holds no previous frame, so it is not mixed in.
        const bool fresh = !hist.fbo || hist.w != w || hist.h != h;
        gl.store.MakeTarget(hist, w, h);
        gl.store.MakeTarget(ping_, w, h);
        // A texture cannot be read while it is drawn into, so the mix goes to ping_ first and is
        // then copied back as the history of the next frame.
        st.BindTarget(&ping_, w, h);
        FullScreen(gl, source, {}, fresh ? 0 : hist.color, fx.motionAmount);
        st.BindTarget(&hist, w, h);
        FullScreen(gl, ping_.color, {});
        source = hist.color;
    }
    if (fx.blur) {
        gl.store.MakeTarget(ping_, w, h);
        gl.store.MakeTarget(pong_, w, h);
        for (int i = 0; i < fx.blurIterations; ++i) {
            // The step widens with each round: 4 pixels in 2 iterations give 2, then 4.
            const float spread = fx.blurPixels * (1.0f + i) / fx.blurIterations;
            st.BindTarget(&ping_, w, h);
            FullScreen(gl, source, {spread / w, 0});
            st.BindTarget(&pong_, w, h);
            FullScreen(gl, ping_.color, {0, spread / h});
            // The next round reads pong_ and writes ping_, so source and target stay apart. With
            // no iterations source passes through unchanged.
            source = pong_.color;
        }
    }
    st.BindTarget(&out, w, h);
    FullScreen(gl, source, {});
}

}  // namespace nl
