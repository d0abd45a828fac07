#pragma once
// The renderer's shader programs, in the desktop or the OpenGL ES dialect. Each compiles when a draw
// first asks for it: a scene uses a handful of the lit variants, and a software driver takes
// milliseconds for each one, so compiling all of them would hold the first frame back.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

namespace nl {

struct GlProgram {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    int U(const char* name);
};

// Program slots: the lit variants of the draw list (0 .. kLitVariants - 1), then the rest.
enum ProgramSlot {
    kUnlitSlot = kUnlitProgram,
    kDepthSlot,
    kProjectorSlot,
    kFlareSlot,
    kPostSlot,
    kUiSlot,
    kProgramSlots
};

class ShaderLibrary {
public:
    // Takes the dialect; nothing is compiled yet. A quiet library (the shader cache filler's) does not
    // log a program that fails: the window's own library names it when it meets it.
    void Init(bool es, bool quiet = false) { es_ = es, quiet_ = quiet; }
    // The program of a slot, compiled and linked on first use (the program bound before stays bound).
    // A program that does not build is logged once, naming the shader and its variant, and stays 0,
    // so its draws show nothing instead of stopping the game.
    GlProgram& Get(int slot);
    // Deletes a slot's program (the next Get builds it again); the caller has unbound it.
    void Release(int slot);
    // The program of a draw item's variant.
    GlProgram& ForVariant(int program) { return Get(program); }
    // The shader's name and variant, as errors name it ("lit (3 lights, shadow, texture)").
    static std::string Describe(int slot);
    // A hash of every program's text in a dialect: it changes when any shader does.
    static std::uint64_t SourceHash(bool es);

private:
    bool es_ = false, quiet_ = false;
    std::array<GlProgram, kProgramSlots> programs_;
    std::array<bool, kProgramSlots> tried_{};
};

}  // namespace nl
