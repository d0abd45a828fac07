#pragma once
// What every GL pass works with: the programs, the state cache and the GPU copies.
#include "engine/render/gl_program.h"
#include "engine/render/gl_state.h"
#include "engine/render/gpu_store.h"

namespace nl {

class Material;

struct GlContext {
    ShaderLibrary& programs;
    GlState& state;
    GpuStore& store;
};

// Sets a material's colour, alpha, texture and (lit programs) metal, gloss and emission, or (unlit
// ones) glow, soft disc and premultiplying, unless p already holds them.
void ApplyMaterial(GlContext& gl, GlProgram& p, const Material& m, bool litProgram);

}  // namespace nl
