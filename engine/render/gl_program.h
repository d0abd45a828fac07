#pragma once
// The renderer's shader programs: compiled once when the window opens, in the desktop or the OpenGL ES
// dialect, with uniform locations looked up once each.
#include <array>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

namespace nl {

struct GlProgram {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    int U(const char* name);
};

struct ShaderLibrary {
    std::array<GlProgram, kLitVariants> lit;  // by draw-list program variant
    GlProgram unlit, depth, projector, flare, post, ui;
    // Compiles and links every program; false with the reason (naming the shader) in error.
    bool Compile(bool es, std::string& error);
    // The program of a draw item's variant.
    GlProgram& ForVariant(int program) { return program < kLitVariants ? lit[program] : unlit; }
};

}  // namespace nl
