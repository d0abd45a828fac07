#include "engine/render/gl_program.h"

#include "engine/render/gl_functions.h"
#include "engine/render/gl_shaders.h"

namespace nl {

int GlProgram::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = gl::GetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

namespace {

bool CompileProgram(bool es, GlProgram& p, const char* vs, const char* fs, std::string& error,
                    const char* name, const std::string& defines = "") {
    const std::string header =
        (es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n") +
        defines;
    auto stage = [&](unsigned type, const char* src) -> unsigned {
        unsigned s = gl::CreateShader(type);
        std::string text = header + src;
        const char* t = text.c_str();
        gl::ShaderSource(s, 1, &t, nullptr);
        gl::CompileShader(s);
        int ok = 0;
        gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                    " does not compile: " + log;
            gl::DeleteShader(s);
            return 0;
        }
        return s;
    };
    unsigned v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    unsigned f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) return false;
    p.id = gl::CreateProgram();
    gl::AttachShader(p.id, v);
    gl::AttachShader(p.id, f);
    gl::BindAttribLocation(p.id, 0, "aPos");
    gl::BindAttribLocation(p.id, 1, "aNormal");
    gl::BindAttribLocation(p.id, 2, "aUv");
    gl::BindAttribLocation(p.id, 3, "aColor");
    gl::LinkProgram(p.id);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    int ok = 0;
    gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader ") + name + " does not link: " + log;
        return false;
    }
    gl::UseProgram(p.id);
    for (auto [sampler, unit] :
         {std::pair{"uMainTex", 0}, {"uShadowMap", 1}, {"uSource", 0}, {"uHistory", 1}})
        if (int loc = p.U(sampler); loc >= 0) gl::Uniform1i(loc, unit);
    return true;
}

}  // namespace

bool ShaderLibrary::Compile(bool es, std::string& error) {
    using namespace shaders;
    for (int v = 0; v < kLitVariants; ++v) {
        const std::string defines = "#define NL_LIGHTS " + std::to_string(v / kLitPerCount) + "\n" +
                                    (v & kLitShadow ? "#define NL_SHADOW 1\n" : "") +
                                    (v & kLitTexture ? "#define NL_TEXTURE 1\n" : "");
        if (!CompileProgram(es, lit[v], kLitVertex, kLitFragment, error, "lit", defines)) return false;
    }
    return CompileProgram(es, unlit, kUnlitVertex, kUnlitFragment, error, "unlit") &&
           CompileProgram(es, depth, kDepthVertex, kDepthFragment, error, "depth") &&
           CompileProgram(es, projector, kProjectorVertex, kProjectorFragment, error, "projector") &&
           CompileProgram(es, flare, kFlareVertex, kFlareFragment, error, "flare") &&
           CompileProgram(es, post, kPostVertex, kPostFragment, error, "post") &&
           CompileProgram(es, ui, kUiVertex, kUiFragment, error, "ui");
}

}  // namespace nl
