/*
 * Compares each wanted setting with the cached one and calls GL only on a difference, counting it
 * in changes; binding a target is not cached and always goes through. The cache starts with depth
 * testing and culling on, while a fresh GL context has both off, so they must be enabled in GL
 * before these setters can be relied on.
 */
#include "engine/render/gl_state.h"

#include "engine/render/gl_functions.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_store.h"

namespace nl {

void GlState::Use(GlProgram& p) {
    // Uniform values belong to a program, so after a switch the material has to be applied again.
    if (program_ != p.id) gl::UseProgram(program_ = p.id), ++changes, material_ = nullptr;
}

void GlState::BindVao(unsigned vao) {
    if (vao_ != vao) gl::BindVertexArray(vao_ = vao), ++changes;
}

void GlState::BindTex0(unsigned id) {
    if (tex0_ != id) gl::ActiveTexture(GL_TEXTURE0), gl::BindTexture(GL_TEXTURE_2D, tex0_ = id), ++changes;
}

void GlState::SetBlend(Blend b) {
    if (b == blend_) return;
    ++changes;
    if (b == Blend::Opaque) {
        gl::Disable(GL_BLEND);
    } else {
        // Blending is already enabled when moving between two blended modes.
        if (blend_ == Blend::Opaque) gl::Enable(GL_BLEND);
        if (b == Blend::Alpha)
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else if (b == Blend::Additive)
            gl::BlendFunc(GL_ONE, GL_ONE);
        else
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    blend_ = b;
}

void GlState::DepthWrite(bool on) {
    if (depthWrite_ != on) gl::DepthMask((depthWrite_ = on) ? GL_TRUE : GL_FALSE), ++changes;
}

void GlState::DepthTest(bool on) {
    if (depthTest_ != on) ((depthTest_ = on) ? gl::Enable : gl::Disable)(GL_DEPTH_TEST), ++changes;
}

void GlState::Cull(bool on) {
    if (cull_ != on) ((cull_ = on) ? gl::Enable : gl::Disable)(GL_CULL_FACE), ++changes;
}

void GlState::Offset(bool on) {
    if (offset_ == on) return;
    ((offset_ = on) ? gl::Enable : gl::Disable)(GL_POLYGON_OFFSET_FILL);
    // Negative values pull surfaces towards the viewer, so coplanar layers win the depth test.
    if (on) gl::PolygonOffset(-1, -2);
    ++changes;
}

void GlState::BindTarget(const GlTarget* t, int w, int h) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
    gl::Viewport(0, 0, t ? t->w : w, t ? t->h : h);
    ++changes;
}

}  // namespace nl
