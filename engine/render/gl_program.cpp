/*
 * Turns a slot number into a linked GL program on demand. Get picks the slot's shader texts and
 * defines, has both stages compiled and linked, and keeps the outcome, a failure included, until
 * Release. The lit slots share one pair of texts and differ only in the defines put before them.
 * SourceHash walks the same headers, defines and texts without calling GL. Building and deleting
 * programs need the context current.
 */
#include "engine/render/gl_program.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/gl_functions.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/shader_cache_record.h"

namespace nl {

// A name the program lacks is cached too, as -1, which glUniform calls ignore, so the driver is
// asked once per name and build.
int GlProgram::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = gl::GetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

namespace {

struct Sources {
    const char* name;
    const char* vertex;
    const char* fragment;
};

Sources SourcesOf(int slot) {
    using namespace shaders;
    if (slot < kLitVariants) return {"lit", kLitVertex, kLitFragment};
    switch (slot) {
        case kUnlitSlot:
            return {"unlit", kUnlitVertex, kUnlitFragment};
        case kDepthSlot:
            return {"depth", kDepthVertex, kDepthFragment};
        case kProjectorSlot:
            return {"projector", kProjectorVertex, kProjectorFragment};
        case kFlareSlot:
            return {"flare", kFlareVertex, kFlareFragment};
        case kPostSlot:
            return {"post", kPostVertex, kPostFragment};
        default:
            return {"ui", kUiVertex, kUiFragment};
    }
}

std::string HeaderOf(bool es) {
    // GLSL wants #version before anything else, so this text must stay in front of the defines.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

std::string DefinesOf(int slot) {
    if (slot >= kLitVariants) return "";
    // The quotient is the light count and the kLitShadow bit adds the shadow code; Describe splits
    // the slot the same way.
    return "#define NL_LIGHTS " + std::to_string(slot / kLitPerCount) + "\n" +
           (slot & kLitShadow ? "#define NL_SHADOW 1\n" : "");
}

bool CompileProgram(bool es, GlProgram& p, const Sources& src, const std::string& defines,
                    const std::string& name, std::string& error) {
    const std::string header = HeaderOf(es) + defines;
    // Returns 0 on failure, with error set and the shader already deleted; GL never gives a
    // created shader that number.
    auto stage = [&](unsigned type, const char* text) -> unsigned {
        unsigned s = gl::CreateShader(type);
        std::string full = header + text;
        const char* t = full.c_str();
        gl::ShaderSource(s, 1, &t, nullptr);
        gl::CompileShader(s);
        int ok = 0;
        gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = "shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                    " does not compile: " + log;
            gl::DeleteShader(s);
            return 0;
        }
        return s;
    };
    unsigned v = stage(GL_VERTEX_SHADER, src.vertex);
    if (!v) return false;
    unsigned f = stage(GL_FRAGMENT_SHADER, src.fragment);
    if (!f) {
        gl::DeleteShader(v);
        return false;
    }
    unsigned id = gl::CreateProgram();
    gl::AttachShader(id, v);
    gl::AttachShader(id, f);
    // Locations bound by name take effect at the next link, so these calls must precede
    // LinkProgram. The fixed numbers let the same vertex layout serve every program.
    gl::BindAttribLocation(id, 0, "aPos");
    gl::BindAttribLocation(id, 1, "aNormal");
    gl::BindAttribLocation(id, 2, "aUv");
    gl::BindAttribLocation(id, 3, "aColor");
    gl::LinkProgram(id);
    // Detached, the stages are freed now: one left attached keeps its compiled tree (a megabyte or
    // more in a software driver) for as long as the program lives.
    gl::DetachShader(id, v);
    gl::DetachShader(id, f);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    int ok = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(id, sizeof log, nullptr, log);
        error = "shader " + name + " does not link: " + log;
        gl::DeleteProgram(id);
        return false;
    }
    // p is written only once linking has succeeded, so a failed build leaves its id at 0.
    // Locations belong to one link, hence the cleared cache.
    p.id = id;
    p.uniforms.clear();
    // Sampler units are uniforms in OpenGL ES 3.0; set them while the program is bound here, then
    // hand the binding back to whoever held it.
    int previous = 0;
    gl::GetIntegerv(GL_CURRENT_PROGRAM, &previous);
    gl::UseProgram(p.id);
    // Names sharing a unit are alternatives; those this program lacks give -1 and are skipped.
    for (auto [sampler, unit] :
         {std::pair{"uMainTex", 0}, {"uShadowMap", 1}, {"uSource", 0}, {"uHistory", 1}})
        if (int loc = p.U(sampler); loc >= 0) gl::Uniform1i(loc, unit);
    gl::UseProgram(static_cast<unsigned>(previous));
    return true;
}

}  // namespace

std::string ShaderLibrary::Describe(int slot) {
    const std::string name = SourcesOf(slot).name;
    if (slot >= kLitVariants) return name;
    const int lights = slot / kLitPerCount;
    return name + " (" + std::to_string(lights) + (lights == 1 ? " light" : " lights") +
           (slot & kLitShadow ? ", shadow" : "") + ")";
}

std::uint64_t ShaderLibrary::SourceHash(bool es) {
    std::uint64_t h = HashText(HeaderOf(es));
    for (int slot = 0; slot < kProgramSlots; ++slot) {
        const Sources src = SourcesOf(slot);
        // Each hash seeds the next, so the order of slots and texts counts as well.
        h = HashText(src.fragment, HashText(src.vertex, HashText(DefinesOf(slot), h)));
    }
    return h;
}

GlProgram& ShaderLibrary::Get(int slot) {
    slot = std::clamp(slot, 0, kProgramSlots - 1);
    GlProgram& p = programs_[slot];
    if (tried_[slot]) return p;
    // Set before compiling, so a broken shader is not compiled and logged again at each draw.
    tried_[slot] = true;
    std::string error;
    if (!CompileProgram(es_, p, SourcesOf(slot), DefinesOf(slot), Describe(slot), error) && !quiet_)
        LogError("render: " + error + "; its surfaces are not drawn");
    return p;
}

void ShaderLibrary::Release(int slot) {
    if (slot < 0 || slot >= kProgramSlots) return;
    if (programs_[slot].id) gl::DeleteProgram(programs_[slot].id);
    // Clears the id and the cached locations together. References handed out by Get still point at
    // this slot and see id 0 until it is built again.
    programs_[slot] = {};
    tried_[slot] = false;
}

}  // namespace nl
