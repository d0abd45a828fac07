/*
 * Draws the blended layers that go over the lit scene, from a draw list built beforehand.
 * Projectors draw the scene's own geometry again out of the buffers the scene pass holds, skid
 * marks keep a cached mesh each, and particles and flares build their quads anew on each call in
 * one shared vertex vector. The methods set blending, depth writes, offset and culling through
 * GlState. They put culling and offset back where they changed them, but leave depth writes off
 * for whatever is drawn next.
 */
#include "engine/render/overlay_pass.h"

#include <cstdint>
#include <tuple>

#include "engine/render/gl_functions.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/skid_marks.h"
#include "engine/scene_object.h"

namespace nl {

// Draws each receiver a second time with the projector's matrix and picture. An entry of
// list.receivers indexes both list.items and the meshes of the scene pass, so scene must have been
// prepared from this same list.
void OverlayPass::DrawProjectors(GlContext& gl, const DrawList& list, const ScenePass& scene) {
    if (list.projectors.empty()) return;
    GlState& st = gl.state;
    GlProgram& prog = gl.programs.Get(kProjectorSlot);
    st.Use(prog);
    gl::UniformMatrix4fv(prog.U("uViewProj"), 1, GL_FALSE, list.view.viewProj.m.data());
    st.DepthWrite(false);
    // The receivers' triangles coincide with those already in the depth buffer; the offset keeps
    // the two from fighting.
    st.Offset(true);
    gl::Enable(GL_SCISSOR_TEST);
    for (const ProjectorItem& pj : list.projectors) {
        gl::Scissor(pj.scissor[0], pj.scissor[1], pj.scissor[2], pj.scissor[3]);
        const Material& m = *pj.projector->material;
        const bool additive = pj.blend == Blend::Additive;
        st.SetBlend(pj.blend);
        // The projector's own picture goes first and the main texture stands in for it. With
        // neither, tex is null and uHasTexture tells the shader so.
        auto tex = m.GetTexture("_ShadowTex") ? m.GetTexture("_ShadowTex") : m.GetTexture("_MainTex");
        st.BindTex0(gl.store.TextureId(tex));
        const Color c = m.color();
        // Only additive projectors are scaled by _Intensity; for the others the factor of 1 leaves
        // the colour as it is.
        const float intensity = additive ? m.GetFloat("_Intensity") : 1.0f;
        gl::Uniform4f(prog.U("uColor"), c.r * intensity, c.g * intensity, c.b * intensity, c.a);
        gl::Uniform1f(prog.U("uAlpha"), m.GetFloat("_Alpha"));
        gl::Uniform1f(prog.U("uHasTexture"), tex ? 1.0f : 0.0f);
        gl::Uniform1f(prog.U("uAdditive"), additive ? 1.0f : 0.0f);
        gl::UniformMatrix4fv(prog.U("uProjector"), 1, GL_FALSE, pj.projection.m.data());
        // A projector owns one run of the shared receiver list: firstReceiver 4 with receiverCount
        // 3 covers entries 4, 5 and 6.
        for (unsigned k = pj.firstReceiver; k < pj.firstReceiver + pj.receiverCount; ++k) {
            const unsigned i = list.receivers[k];
            const DrawItem& it = list.items[i];
            gl::UniformMatrix4fv(prog.U("uModel"), 1, GL_FALSE, it.model.m.data());
            st.BindVao(scene.mesh(i).vao);
            // GL takes the start as a byte offset into the index buffer, while first counts
            // indices: first 30 becomes 120 with four-byte indices.
            gl::DrawElements(GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * sizeof(unsigned)));
            ++st.draws;
        }
    }
    // Left on, the last projector's rectangle would clip everything drawn later.
    gl::Disable(GL_SCISSOR_TEST);
    st.Offset(false);
}

// Rebuilds the mesh of a SkidMarks only when its version differs from the one remembered beside
// the mesh, then draws it with the marks' material. Unchanged marks cost one draw and no vertex
// work.
void OverlayPass::DrawSkidMarks(GlContext& gl, const DrawList& list) {
    GlState& st = gl.state;
    GlProgram& unlit = gl.programs.Get(kUnlitSlot);
    const Vec3 eye = list.view.eye;
    for (SkidMarks* s : list.skidMarks) {
        auto& [mesh, version] = skidMeshes_[s];
        // A new entry starts with version 0, which could equal the marks' own version, so the
        // missing mesh is tested as well.
        if (!mesh || version != s->version()) {
            if (!mesh) mesh = std::make_shared<Mesh>();
            // The Mesh object is kept and only emptied, so the store goes on seeing the same mesh
            // and the vectors keep their capacity.
            mesh->vertices.clear(), mesh->normals.clear(), mesh->uvs.clear(), mesh->colors.clear();
            mesh->indices.clear();
            const auto& marks = s->marks();
            for (const auto& mk : marks) {
                // A negative lastIndex means the mark has no predecessor: it starts a trail and
                // gives no quad of its own, but the next mark may join to it.
                if (mk.lastIndex < 0) continue;
                const auto& prev = marks[mk.lastIndex];
                unsigned b = static_cast<unsigned>(mesh->vertices.size());
                // The corners run round the quad: previous left, previous right, this right, this
                // left. Alpha carries each mark's intensity, so the strip fades smoothly between
                // two marks, and v goes from 0 to 1 along every piece.
                for (auto [p, a, v] : {std::tuple{prev.posL, prev.intensity, 0.0f},
                                       {prev.posR, prev.intensity, 0.0f},
                                       {mk.posR, mk.intensity, 1.0f},
                                       {mk.posL, mk.intensity, 1.0f}}) {
                    mesh->vertices.push_back(p);
                    mesh->normals.push_back(mk.normal);
                    mesh->uvs.push_back({0, v});
                    mesh->colors.push_back({1, 1, 1, a});
                }
                // Two triangles share the corners b and b + 2. The second quad has b = 4 and adds
                // 4, 5, 6, 4, 6, 7.
                mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            // Two counters are at work: the mesh's own is raised to mark its arrays as changed,
            // and the cached one records which state of the marks they were built from.
            ++mesh->version;
            version = s->version();
        }
        GpuMesh* g = gl.store.Upload(mesh);
        if (!g) continue;
        st.Use(unlit);
        gl::UniformMatrix4fv(unlit.U("uViewProj"), 1, GL_FALSE, list.view.viewProj.m.data());
        gl::Uniform3f(unlit.U("uCamPos"), eye.x, eye.y, eye.z);
        // The marks' positions are used as world positions, so the model matrix must not move
        // them.
        const Mat4 id = Mat4::Identity();
        gl::UniformMatrix4fv(unlit.U("uModel"), 1, GL_FALSE, id.m.data());
        ApplyMaterial(gl, unlit, *s->material, false);
        st.SetBlend(Blend::Alpha);
        st.DepthWrite(false);
        st.Offset(true);
        // With culling off a quad shows whichever way its corners wind, which depends on how the
        // marks were laid.
        st.Cull(false);
        st.BindVao(g->vao);
        gl::DrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++st.draws;
        st.Cull(true);
        st.Offset(false);
    }
}

// Streams and draws one system at a time, because each may have its own material and blending. The
// quads are spanned by the view's right and up axes, so they face the camera of this list and have
// to be built again for another view.
void OverlayPass::DrawParticles(GlContext& gl, const DrawList& list) {
    GlState& st = gl.state;
    GlProgram& unlit = gl.programs.Get(kUnlitSlot);
    const Vec3 eye = list.view.eye;
    const Vec3 right = list.view.rotation * Vec3::Right(), up = list.view.rotation * Vec3::Up();
    std::vector<Vertex>& v = streamed_;
    for (ParticleSystem* ps : list.particles) {
        v.clear();
        const Transform& t = *ps->transform;
        for (const auto& p : ps->particles()) {
            // Local particles go through the transform only here, so they follow their object.
            // Their size is not scaled by it.
            Vec3 c = ps->worldSpace ? p.position : t.TransformPoint(p.position);
            float h = p.size * 0.5f;
            std::uint8_t col[4] = {ColorByte(p.color.r), ColorByte(p.color.g), ColorByte(p.color.b),
                                   ColorByte(p.color.a)};
            Vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h,
                               c - right * h + up * h};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // There is no index buffer, so each quad is written as six vertices: 10 particles give
            // 60.
            for (int k : {0, 1, 2, 0, 2, 3})
                v.push_back({{corners[k].x, corners[k].y, corners[k].z},
                             {0, 0, -1},
                             {uvs[k][0], uvs[k][1]},
                             {col[0], col[1], col[2], col[3]}});
        }
        // Built on first use and shared by all systems that have no material.
        static const std::shared_ptr<Material> kPuff = [] {
            auto m = std::make_shared<Material>();
            m->shader = "Particle";
            m->renderQueue = 3000;
            return m;
        }();
        const Material& m = ps->material ? *ps->material : *kPuff;
        st.Use(unlit);
        gl::UniformMatrix4fv(unlit.U("uViewProj"), 1, GL_FALSE, list.view.viewProj.m.data());
        gl::Uniform3f(unlit.U("uCamPos"), eye.x, eye.y, eye.z);
        const Mat4 id = Mat4::Identity();
        gl::UniformMatrix4fv(unlit.U("uModel"), 1, GL_FALSE, id.m.data());
        ApplyMaterial(gl, unlit, m, false);
        if (!m.GetTexture("_MainTex")) gl::Uniform1f(unlit.U("uSoftDisc"), 1);
        st.SetBlend(m.shader == "Additive" ? Blend::Additive : Blend::Alpha);
        st.DepthWrite(false);
        st.Cull(false);
        gl.store.StreamVertices(v);
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
        ++st.draws;
        st.Cull(true);
        st.ForgetMaterial();  // the soft-disc switch above is not part of the material
    }
}

// Puts all flares into one draw. The four corners of a flare carry the same world position, and
// the uv holds the corner's signs, from which the shader can spread the quad after projection,
// using uAspect.
void OverlayPass::DrawFlares(GlContext& gl, const DrawList& list) {
    if (list.flares.empty()) return;
    std::vector<Vertex>& v = streamed_;
    v.clear();
    for (const FlareItem& f : list.flares) {
        const Vec3 p = f.position;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // A size of 0.3 is sent as 0.3 / 0.6, half of the alpha range.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // The size rides in alpha as a share of the screen height (0..1 maps to 0..0.6).
            v.push_back({{p.x, p.y, p.z},
                         {0, 0, 0},
                         {corners[k][0], corners[k][1]},
                         {ColorByte(f.color.r), ColorByte(f.color.g), ColorByte(f.color.b),
                          ColorByte(f.size / 0.6f)}});
        }
    }
    GlState& st = gl.state;
    GlProgram& flare = gl.programs.Get(kFlareSlot);
    st.Use(flare);
    gl::UniformMatrix4fv(flare.U("uViewProj"), 1, GL_FALSE, list.view.viewProj.m.data());
    gl::Uniform1f(flare.U("uAspect"), list.view.aspect);
    // Adding gives the same sum in any order, so the flares need no sorting.
    st.SetBlend(Blend::Additive);
    st.DepthWrite(false);
    st.Cull(false);
    gl.store.StreamVertices(v);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
    ++st.draws;
    st.Cull(true);
}

}  // namespace nl
