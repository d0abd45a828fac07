#pragma once
// The GL state the renderer last set (program, vertex array, texture unit 0, blending, depth, culling,
// polygon offset, material), so calls that would change nothing are skipped; and the frame's counts of
// draws and state changes.
#include "engine/render/draw_list.h"

namespace nl {

class Material;
struct GlProgram;
struct GlTarget;

class GlState {
public:
    void Use(GlProgram& p);
    void BindVao(unsigned vao);
    void BindTex0(unsigned id);
    void SetBlend(Blend b);
    void DepthWrite(bool on);
    void DepthTest(bool on);
    void Cull(bool on);
    void Offset(bool on);
    // Binds a picture (the window when t is null, w x h) as the draw target with its viewport.
    void BindTarget(const GlTarget* t, int w, int h);
    // After code that bound objects behind the cache's back (uploads, new targets).
    void ForgetBindings() { program_ = vao_ = tex0_ = ~0u; }
    void ForgetVao() { vao_ = ~0u; }
    void ForgetTex0() { tex0_ = ~0u; }
    void NoteVao(unsigned vao) { vao_ = vao; }
    void NoteTex0(unsigned id) { tex0_ = id; }

    // The material whose values the current program holds; true when m must be applied.
    bool TakeMaterial(const Material* m) {
        if (material_ == m) return false;
        material_ = m;
        ++changes;
        return true;
    }
    void ForgetMaterial() { material_ = nullptr; }

    int draws = 0, changes = 0;

private:
    unsigned program_ = ~0u, vao_ = ~0u, tex0_ = ~0u;
    Blend blend_ = Blend::Opaque;
    bool depthWrite_ = true, depthTest_ = true, cull_ = true, offset_ = false;
    const Material* material_ = nullptr;
};

}  // namespace nl
