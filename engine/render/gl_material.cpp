/*
 * Uploads a material's values as uniforms of p, which must be the program in use, since glUniform
 * calls write to the bound one.
 */
#include "engine/render/gl_context.h"
#include "engine/render/gl_functions.h"
#include "engine/render/material.h"

namespace nl {

void ApplyMaterial(GlContext& gl, GlProgram& p, const Material& m, bool litProgram) {
    if (!gl.state.TakeMaterial(&m)) return;
    const Color c = m.color();
    gl::Uniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
    gl::Uniform1f(p.U("uAlpha"), m.GetFloat("_Alpha"));
    auto tex = m.GetTexture("_MainTex");
    gl.state.BindTex0(gl.store.TextureId(tex));
    if (litProgram) {
        gl::Uniform1f(p.U("uMetallic"), m.GetFloat("_Metallic"));
        gl::Uniform1f(p.U("uGloss"), m.GetFloat("_Glossiness"));
        const Color e = m.GetColor("_EmissionColor");
        // Without an emission colour k is 0 and the surface emits nothing; with colour (1, 0.5, 0)
        // and intensity 2 the uniform is (2, 1, 0).
        const float k = m.HasProperty("_EmissionColor") ? m.GetFloat("_Intensity") : 0;
        gl::Uniform3f(p.U("uEmission"), e.r * k, e.g * k, e.b * k);
    } else {
        // Emissive and additive surfaces glow by "_Intensity"; plain unlit ones show their colour.
        const bool glows = m.shader == "Emissive" || m.shader == "Additive";
        gl::Uniform1f(p.U("uIntensity"), glows ? m.GetFloat("_Intensity") : 1.0f);
        // Both conditions must hold: a Particle material that has a texture gets 0.
        gl::Uniform1f(p.U("uSoftDisc"), !tex && m.shader == "Particle" ? 1.0f : 0.0f);
        gl::Uniform1f(p.U("uPremultiply"), m.shader == "Additive" ? 1.0f : 0.0f);
    }
}

}  // namespace nl
