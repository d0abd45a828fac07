#include "engine/render/shadow_pass.h"

#include "engine/render/gl_functions.h"
#include "engine/render/render_components.h"

namespace nl {

void ShadowPass::Draw(GlContext& gl, const DrawList& list) {
    const ShadowView& sv = list.shadow;
    if (!sv.light) return;
    // Made the first time a light casts: most of the world's scenes have none and keep the 4 MB.
    gl.store.MakeTarget(map_, kShadowSize, kShadowSize, true);
    GlState& st = gl.state;
    GlProgram& depth = gl.programs.Get(kDepthSlot);
    st.BindTarget(&map_, 0, 0);
    st.DepthWrite(true);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    st.Use(depth);
    gl::UniformMatrix4fv(depth.U("uViewProj"), 1, GL_FALSE, sv.viewProj.m.data());
    st.SetBlend(Blend::Opaque);
    st.Cull(false);  // both faces: thin parts cast too
    for (const ShadowCaster& c : sv.casters) {
        GpuMesh* g = gl.store.Upload(c.renderer->mesh);
        if (!g) continue;
        gl::UniformMatrix4fv(depth.U("uModel"), 1, GL_FALSE, c.model.m.data());
        st.BindVao(g->vao);
        gl::DrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++st.draws;
    }
    st.Cull(true);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace nl
