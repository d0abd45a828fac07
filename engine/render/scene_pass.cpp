/*
 * Turns a prepared draw list into GL draw calls, one per item. Prepare must run first on the same
 * list, because Draw finds each item's GPU mesh by the item's index. Draw then handles either the
 * opaque or the blended part, and sends per-program and light uniforms again only when the program
 * or the light set changes.
 */
#include "engine/render/scene_pass.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/gl_functions.h"
#include "engine/render/render_components.h"

namespace nl {

namespace {

// The draw's n lights into the program's slots (its variant may have more: those stay black).
void UploadLights(GlProgram& p, const LightSet& set, int n, int slots) {
    // Zero-filled, so slots from n up to slots upload as black lights. The arrays hold kMaxLights
    // entries, which slots must not exceed.
    std::array<float, kMaxLights * 4> pos{}, col{}, spot{};
    for (int i = 0; i < n; ++i) {
        const Light& l = *set[i]->light;
        const bool dir = l.type == LightType::Directional;
        // A directional light stores the unit vector towards the light with w 0; the others store
        // their world position with w 1.
        Vec3 p3 = dir ? -set[i]->forward.Normalized() : set[i]->position;
        pos[i * 4] = p3.x, pos[i * 4 + 1] = p3.y, pos[i * 4 + 2] = p3.z, pos[i * 4 + 3] = dir ? 0.0f : 1.0f;
        col[i * 4] = l.color.r * l.intensity, col[i * 4 + 1] = l.color.g * l.intensity;
        col[i * 4 + 2] = l.color.b * l.intensity, col[i * 4 + 3] = std::max(l.range, 0.01f);
        Vec3 f = set[i]->forward;
        spot[i * 4] = f.x, spot[i * 4 + 1] = f.y, spot[i * 4 + 2] = f.z;
        // The cosine of half the cone: a 60 degree spot gives cos 30, about 0.87. No cosine gets
        // as low as -2, so it marks lights without a cone.
        spot[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * kDeg2Rad) : -2.0f;
    }
    gl::Uniform4fv(p.U("uLightPos"), slots, pos.data());
    gl::Uniform4fv(p.U("uLightColor"), slots, col.data());
    gl::Uniform4fv(p.U("uLightSpot"), slots, spot.data());
}

}  // namespace

void ScenePass::Prepare(GlContext& gl, const DrawList& list) {
    meshes_.resize(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) meshes_[i] = gl.store.Upload(list.items[i].renderer->mesh);
}

void ScenePass::Draw(GlContext& gl, const DrawList& list, bool transparent, unsigned shadowMap) {
    GlState& st = gl.state;
    const Vec3 eye = list.view.eye;
    const Mat4& viewProj = list.view.viewProj;
    LightSet prevSet{};
    int prevN = -1;
    const GlProgram* prevProgram = nullptr;
    // Opaque items come first in the list: with 10 items and an opaqueCount of 7, the opaque call
    // draws 0 to 6 and the blended call 7 to 9.
    const size_t begin = transparent ? list.opaqueCount : 0,
                 end = transparent ? list.items.size() : list.opaqueCount;
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& it = list.items[i];
        const bool litProgram = it.lit();
        GlProgram& p = gl.programs.ForVariant(it.program);
        // Uniform values belong to a GL program, so the frame-wide ones are sent again at each
        // switch.
        if (&p != prevProgram) {
            st.Use(p);
            gl::UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
            gl::Uniform3f(p.U("uCamPos"), eye.x, eye.y, eye.z);
            gl::Uniform3f(p.U("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g,
                          RenderSettings::fogColor.b);
            gl::Uniform1f(p.U("uFogDensity"), RenderSettings::fogDensity);
            if (litProgram) {
                gl::Uniform3f(p.U("uAmbSky"), RenderSettings::ambientSky.r, RenderSettings::ambientSky.g,
                              RenderSettings::ambientSky.b);
                gl::Uniform3f(p.U("uAmbGround"), RenderSettings::ambientGround.r,
                              RenderSettings::ambientGround.g, RenderSettings::ambientGround.b);
                const ReflectedEnvironment& env = RenderSettings::environment;
                for (auto [name, c] :
                     {std::pair{"uEnvSkyLow", env.skyLow}, std::pair{"uEnvSkyHigh", env.skyHigh},
                      std::pair{"uEnvGroundNear", env.groundNear}, std::pair{"uEnvGroundFar", env.groundFar},
                      std::pair{"uEnvBand", env.band}})
                    gl::Uniform3f(p.U(name), c.r, c.g, c.b);
                if (it.program & kLitShadow) {
                    gl::UniformMatrix4fv(p.U("uShadowMat"), 1, GL_FALSE, list.shadow.viewProj.m.data());
                    gl::ActiveTexture(GL_TEXTURE1);
                    gl::BindTexture(GL_TEXTURE_2D, shadowMap);
                    // Unit 0 is made active again so that later texture binds do not replace the
                    // shadow map on unit 1.
                    gl::ActiveTexture(GL_TEXTURE0);
                }
            }
            prevProgram = &p;
            // No item has -1 lights, so this forces an upload for the new program even when the
            // light set is the same as before.
            prevN = -1;
        }
        st.SetBlend(it.blend);
        // Blended surfaces leave the depth buffer alone, so they do not hide one another.
        st.DepthWrite(it.blend == Blend::Opaque);
        ApplyMaterial(gl, p, *it.material, litProgram);
        if (litProgram) {
            if (it.lightCount > 0 && (it.lightCount != prevN || it.lights != prevSet)) {
                UploadLights(p, it.lights, it.lightCount, it.program / kLitPerCount);
                prevSet = it.lights, prevN = it.lightCount;
            }
            gl::UniformMatrix4fv(p.U("uNormalMat"), 1, GL_FALSE, it.normalMat.m.data());
        }
        gl::UniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, it.model.m.data());
        st.BindVao(meshes_[i]->vao);
        // GL takes a byte offset into the bound index buffer here, passed as a pointer: first 300
        // becomes 1200 with four-byte indices.
        gl::DrawElements(GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * sizeof(unsigned)));
        ++st.draws;
    }
}

}  // namespace nl
