#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render/gl_functions.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/skid_marks.h"
#include "engine/render/texture.h"
#include "engine/scene.h"
#include "engine/screen.h"

#if __has_include("engine/ui/ui_draw_list.h")
#include "engine/ui/ui_draw_list.h"
#define NL_HAVE_UI 1
#endif

namespace nl {

namespace {

constexpr int kMaxLights = 6;       // lights one lit draw takes (the lit shader is unrolled for each count)
constexpr int kMaxLocalLights = 4;  // of those, point and spot lights, the nearest first
// Point and spot lights farther than this from the eye are left out: the fog has swallowed their pool.
constexpr float kLightViewDistance = 150;
constexpr int kShadowSize = 1024;
constexpr float kShadowExtent = 30;  // metres around the camera's focus that the shadow map covers
// Lit program variants: these bits plus 4 x the light count; the unlit program follows them.
constexpr int kLitShadow = 1, kLitTexture = 2, kLitPerCount = 4;
constexpr int kLitVariants = kLitPerCount * (kMaxLights + 1), kUnlitProgram = kLitVariants;

// Column-major 4x4 matrix, as GL takes it.
struct Mat4 {
    std::array<float, 16> m{};
    static Mat4 Identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 Point(const Vec3& p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
};

// Translation * rotation * scale.
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat4 r = Mat4::Identity();
    Vec3 ax = q * Vec3::Right(), ay = q * Vec3::Up(), az = q * Vec3::Forward();
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = ax[i] * s.x;
        r.at(i, 1) = ay[i] * s.y;
        r.at(i, 2) = az[i] * s.z;
        r.at(i, 3) = p[i];
    }
    return r;
}

// World to eye space of an eye at p turned by q: x right, y up, z forward.
Mat4 View(const Vec3& p, const Quat& q) {
    Mat4 r = Mat4::Identity();
    Vec3 ax = q * Vec3::Right(), ay = q * Vec3::Up(), az = q * Vec3::Forward();
    for (int i = 0; i < 3; ++i) {
        r.at(0, i) = ax[i];
        r.at(1, i) = ay[i];
        r.at(2, i) = az[i];
    }
    r.at(0, 3) = -Vec3::Dot(ax, p);
    r.at(1, 3) = -Vec3::Dot(ay, p);
    r.at(2, 3) = -Vec3::Dot(az, p);
    return r;
}

// Eye space looks along +z, so w takes +z and the winding on screen is clockwise for front faces.
Mat4 Perspective(float fovDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovDeg * 0.5f * kDeg2Rad);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Mat4 Ortho(float halfW, float halfH, float n, float f) {
    Mat4 r = Mat4::Identity();
    r.at(0, 0) = 1 / halfW;
    r.at(1, 1) = 1 / halfH;
    r.at(2, 2) = 2 / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// The six planes of a view-projection, for culling bounding spheres.
struct Frustum {
    std::array<std::array<float, 4>, 6> p{};
    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                auto& pl = p[i * 2 + s];
                float sign = s ? -1.0f : 1.0f;
                for (int c = 0; c < 4; ++c) pl[c] = vp.at(3, c) + sign * vp.at(i, c);
                float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
                for (auto& v : pl) v /= len > 0 ? len : 1;
            }
    }
    bool Sees(const Vec3& c, float r) const {
        for (auto& pl : p)
            if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
        return true;
    }
};

struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255)); }

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned version = ~0u;
    unsigned indexCount = 0;
    Vec3 centre, halfSize;  // local bounds
    float radius = 0;
};

struct GpuTexture {
    std::weak_ptr<Texture> source;
    unsigned id = 0;
    unsigned version = ~0u;
    bool ownedByTarget = false;  // a camera's picture, drawn on the GPU
};

struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    bool depthTexture = false;
};

enum class Blend { Opaque, Alpha, Additive, Darken };

struct Program {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    int U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        int loc = gl::GetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

struct LightInfo {
    Light* light;
    Vec3 position, forward;
};

struct DrawItem {
    GpuMesh* mesh;
    Material* material;
    Mat4 model, normalMat;
    unsigned first, count;
    Vec3 centre;
    float radius;
    float distance;
    bool receiveShadows;
    int program;  // lit variant (light count, kLitShadow, kLitTexture) or kUnlitProgram
    std::array<const LightInfo*, kMaxLights> lights;
    int lightCount;
    int depthBucket;  // coarse distance from the eye, for front-to-back order of opaque draws
    Blend blend;
    const Transform* root;  // the object tree it belongs to (projectors skip their own)
};

const Transform* RootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return r;
}

Blend BlendOf(const Material& m) {
    if (m.shader == "Additive") return Blend::Additive;
    if (m.shader == "Transparent" || m.shader == "Particle" || m.renderQueue >= 3000) return Blend::Alpha;
    return Blend::Opaque;
}

bool IsLit(const Material& m) { return m.shader == "Standard" || m.shader == "Transparent"; }

// NIGHTLINE_RENDER_TIMING=1: waits for the GL after each pass and logs the mean cost of every pass each
// 300 frames. The waits cost throughput, so only profiling runs switch it on.
enum Pass {
    kShadowPass,
    kOpaquePass,
    kProjectorPass,
    kSkidPass,
    kTransparentPass,
    kParticlePass,
    kFlarePass,
    kEffectPass,
    kUiPass,
    kPassCount
};
struct PassTimer {
    using Clock = std::chrono::steady_clock;
    bool on = false;
    std::array<double, kPassCount> sum{};
    int frames = 0;
    Clock::time_point mark;
    void Start() {
        if (!on) return;
        gl::Finish();
        mark = Clock::now();
    }
    void End(Pass pass) {
        if (!on) return;
        gl::Finish();
        const auto now = Clock::now();
        sum[pass] += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    }
    void FrameDone(int draws) {
        if (!on || ++frames < 300) return;
        static const char* kNames[] = {"shadow",    "opaque", "projectors", "skid", "transparent",
                                       "particles", "flares", "effects",    "ui"};
        std::string line = "render timing (ms a frame):";
        for (int i = 0; i < kPassCount; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %s %.2f", kNames[i], sum[i] / frames);
            line += buf;
        }
        Log(line + ", " + std::to_string(draws) + " draws");
        sum = {};
        frames = 0;
    }
};

}  // namespace

struct GlRenderer::Impl {
    bool es = false;
    std::array<Program, kLitVariants> lit;
    Program unlit, depth, projector, flare, post, ui;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const SkidMarks*, std::pair<std::shared_ptr<Mesh>, unsigned>> skidMeshes;
    unsigned white = 0;
    unsigned quadVao = 0, quadVbo = 0;  // full-screen triangle pair
    unsigned dynVao = 0, dynVbo = 0;    // per-frame vertices (particles, flares)
    size_t dynCapacity = 0;
    unsigned uiVao = 0, uiVbo = 0;
    size_t uiCapacity = 0;
    Target frame, work, ping, pong, shadow;
    std::unordered_map<const Camera*, Target> cameraTargets;
    std::unordered_map<const Camera*, Target> histories;
    bool haveFrame = false;
    int frameCount = 0;
    int draws = 0, changes = 0;
    // Current GL state, to skip calls that change nothing.
    unsigned curProgram = ~0u, curVao = ~0u, curTex0 = ~0u;
    Blend curBlend = Blend::Opaque;
    bool curDepthWrite = true, curDepthTest = true, curCull = true, curOffset = false;
    const Material* curMaterial = nullptr;

    std::vector<LightInfo> lights;
    std::vector<const LightInfo*> viewLights;  // those the current camera can see the effect of
    std::vector<DrawItem> items;               // kept between frames so drawing allocates nothing
    std::vector<Vertex> streamed;
    Light* shadowLight = nullptr;
    PassTimer timer;
    Mat4 shadowMat = Mat4::Identity();

    // ---- setup ----
    bool Compile(Program& p, const char* vs, const char* fs, std::string& error, const char* name,
                 const std::string& defines = "") {
        std::string header =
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
                error = std::string("shader ") + name +
                        (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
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

    bool Init(bool useEs, std::string& error) {
        es = useEs;
        const char* timing = std::getenv("NIGHTLINE_RENDER_TIMING");
        timer.on = timing && *timing == '1';
        if (!gl::LoadFunctions(error)) return false;
        using namespace shaders;
        for (int v = 0; v < kLitVariants; ++v) {
            std::string defines = "#define NL_LIGHTS " + std::to_string(v / kLitPerCount) + "\n" +
                                  (v & kLitShadow ? "#define NL_SHADOW 1\n" : "") +
                                  (v & kLitTexture ? "#define NL_TEXTURE 1\n" : "");
            if (!Compile(lit[v], kLitVertex, kLitFragment, error, "lit", defines)) return false;
        }
        if (!Compile(unlit, kUnlitVertex, kUnlitFragment, error, "unlit") ||
            !Compile(depth, kDepthVertex, kDepthFragment, error, "depth") ||
            !Compile(projector, kProjectorVertex, kProjectorFragment, error, "projector") ||
            !Compile(flare, kFlareVertex, kFlareFragment, error, "flare") ||
            !Compile(post, kPostVertex, kPostFragment, error, "post") ||
            !Compile(ui, kUiVertex, kUiFragment, error, "ui"))
            return false;
        gl::GenTextures(1, &white);
        gl::BindTexture(GL_TEXTURE_2D, white);
        const std::uint8_t px[4] = {255, 255, 255, 255};
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        gl::GenVertexArrays(1, &quadVao);
        gl::BindVertexArray(quadVao);
        gl::GenBuffers(1, &quadVbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo);
        gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        dynVao = MakeVertexArray(dynVbo);
        gl::GenVertexArrays(1, &uiVao);
        gl::BindVertexArray(uiVao);
        gl::GenBuffers(1, &uiVbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(8));
        gl::EnableVertexAttribArray(3);
        gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(16));
        gl::BindVertexArray(0);
        MakeTarget(shadow, kShadowSize, kShadowSize, true);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
        gl::FrontFace(GL_CW);
        curProgram = curVao = curTex0 = ~0u;
        Prewarm();
        return true;
    }

    // A software driver compiles a program again for each pipeline state it meets (blending, depth
    // test, texture filtering) at its first draw. One pixel-sized draw of every program in the states
    // the frame uses makes that happen while the window opens, not when a new light count or a
    // blended material first comes into view.
    void Prewarm() {
        unsigned mip = 0;
        gl::GenTextures(1, &mip);
        gl::BindTexture(GL_TEXTURE_2D, mip);
        const std::uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::GenerateMipmap(GL_TEXTURE_2D);
        const Vertex tri[3] = {{{-1, -1, 0}, {0, 1, 0}, {0, 0}, {255, 255, 255, 255}},
                               {{-0.999f, -1, 0}, {0, 1, 0}, {1, 0}, {255, 255, 255, 255}},
                               {{-1, -0.999f, 0}, {0, 1, 0}, {0, 1}, {255, 255, 255, 255}}};
        const std::vector<Vertex> v(std::begin(tri), std::end(tri));
        const Mat4 id = Mat4::Identity();
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        auto warm = [&](Program& p, Blend blend, bool opaque, unsigned tex) {
            Use(p);
            gl::UniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, id.m.data());
            gl::UniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, id.m.data());
            BindTex0(tex);
            SetBlend(blend);
            DepthWrite(opaque);
            gl::DepthFunc(opaque ? GL_LESS : GL_LEQUAL);
            Cull(opaque);
            StreamVertices(v);
            gl::DrawArrays(GL_TRIANGLES, 0, 3);
        };
        for (int i = 0; i < kLitVariants; ++i) {
            const unsigned tex = i & kLitTexture ? mip : white;
            if (i & kLitShadow) {
                gl::ActiveTexture(GL_TEXTURE1);
                gl::BindTexture(GL_TEXTURE_2D, shadow.depth);
                gl::ActiveTexture(GL_TEXTURE0);
            }
            warm(lit[i], Blend::Opaque, true, tex);
            warm(lit[i], Blend::Alpha, false, tex);
        }
        for (unsigned tex : {white, mip}) {
            warm(unlit, Blend::Opaque, true, tex);
            warm(unlit, Blend::Alpha, false, tex);
            warm(unlit, Blend::Additive, false, tex);
        }
        warm(projector, Blend::Darken, false, white);
        warm(projector, Blend::Additive, false, white);
        warm(flare, Blend::Additive, false, white);
        gl::DepthFunc(GL_LEQUAL);
        DepthWrite(true);
        SetBlend(Blend::Opaque);
        Cull(true);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::Finish();
        gl::DeleteTextures(1, &mip);
        curTex0 = ~0u;
    }

    // A vertex array over one buffer of Vertex records (the layout every mesh uses).
    unsigned MakeVertexArray(unsigned& vbo, unsigned ibo = 0) {
        unsigned vao = 0;
        gl::GenVertexArrays(1, &vao);
        gl::BindVertexArray(vao);
        if (!vbo) gl::GenBuffers(1, &vbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        if (ibo) gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, pos)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, normal)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, uv)));
        gl::EnableVertexAttribArray(3);
        gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, color)));
        gl::BindVertexArray(0);
        curVao = ~0u;
        return vao;
    }

    void MakeTarget(Target& t, int w, int h, bool depthOnly = false) {
        if (t.fbo && t.w == w && t.h == h) return;
        if (t.fbo) {
            gl::DeleteFramebuffers(1, &t.fbo);
            if (t.color) gl::DeleteTextures(1, &t.color);
            if (t.depth) {
                if (t.depthTexture)
                    gl::DeleteTextures(1, &t.depth);
                else
                    gl::DeleteRenderbuffers(1, &t.depth);
            }
            t = {};
        }
        t.w = w;
        t.h = h;
        gl::GenFramebuffers(1, &t.fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (depthOnly) {
            t.depthTexture = true;
            gl::GenTextures(1, &t.depth);
            gl::BindTexture(GL_TEXTURE_2D, t.depth);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                           GL_UNSIGNED_INT, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        } else {
            gl::GenTextures(1, &t.color);
            gl::BindTexture(GL_TEXTURE_2D, t.color);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            gl::GenRenderbuffers(1, &t.depth);
            gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            LogError("render: an off-screen picture of " + std::to_string(w) + "x" + std::to_string(h) +
                     " is not supported by the driver");
        curTex0 = ~0u;
    }

    // ---- state ----
    void Use(Program& p) {
        if (curProgram != p.id) gl::UseProgram(curProgram = p.id), ++changes, curMaterial = nullptr;
    }
    void BindVao(unsigned vao) {
        if (curVao != vao) gl::BindVertexArray(curVao = vao), ++changes;
    }
    void BindTex0(unsigned id) {
        if (curTex0 != id)
            gl::ActiveTexture(GL_TEXTURE0), gl::BindTexture(GL_TEXTURE_2D, curTex0 = id), ++changes;
    }
    void SetBlend(Blend b) {
        if (b == curBlend) return;
        ++changes;
        if (b == Blend::Opaque) {
            gl::Disable(GL_BLEND);
        } else {
            if (curBlend == Blend::Opaque) gl::Enable(GL_BLEND);
            if (b == Blend::Alpha)
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else if (b == Blend::Additive)
                gl::BlendFunc(GL_ONE, GL_ONE);
            else
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        curBlend = b;
    }
    void DepthWrite(bool on) {
        if (curDepthWrite != on) gl::DepthMask((curDepthWrite = on) ? GL_TRUE : GL_FALSE), ++changes;
    }
    void DepthTest(bool on) {
        if (curDepthTest != on) ((curDepthTest = on) ? gl::Enable : gl::Disable)(GL_DEPTH_TEST), ++changes;
    }
    void Cull(bool on) {
        if (curCull != on) ((curCull = on) ? gl::Enable : gl::Disable)(GL_CULL_FACE), ++changes;
    }
    void Offset(bool on) {
        if (curOffset == on) return;
        ((curOffset = on) ? gl::Enable : gl::Disable)(GL_POLYGON_OFFSET_FILL);
        if (on) gl::PolygonOffset(-1, -2);
        ++changes;
    }
    void BindTarget(const Target* t, int w, int h) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
        gl::Viewport(0, 0, t ? t->w : w, t ? t->h : h);
        ++changes;
    }

    // ---- uploads ----
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
        GpuMesh& g = meshes[mesh.get()];
        if (g.source.lock() != mesh) {  // a new mesh at a reused address
            g.source = mesh;
            g.version = ~0u;
        }
        if (g.version == mesh->version && g.vao) return &g;
        if (!g.vao) {
            gl::GenBuffers(1, &g.ibo);
            g.vao = MakeVertexArray(g.vbo, g.ibo);
        }
        std::vector<Vertex> v(mesh->vertices.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3& p = mesh->vertices[i];
            Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3::Up();
            Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
            Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
            v[i] = {
                {p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
        }
        gl::BindVertexArray(g.vao);
        curVao = g.vao;
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl::BufferData(GL_ARRAY_BUFFER, v.size() * sizeof(Vertex), v.data(), GL_STATIC_DRAW);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(unsigned), mesh->indices.data(),
                       GL_STATIC_DRAW);
        g.indexCount = static_cast<unsigned>(mesh->indices.size());
        Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        g.centre = (lo + hi) * 0.5f;
        g.halfSize = (hi - lo) * 0.5f;
        g.radius = (hi - lo).Magnitude() * 0.5f;
        g.version = mesh->version;
        return &g;
    }

    unsigned TextureId(const std::shared_ptr<Texture>& tex) {
        if (!tex) return white;
        GpuTexture& g = textures[tex.get()];
        if (g.source.lock() != tex) {
            g.source = tex;
            g.version = ~0u;
            g.ownedByTarget = false;
        }
        if (g.ownedByTarget) return g.id ? g.id : white;
        if (g.version == tex->version && g.id) return g.id;
        if (tex->pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4 || tex->width <= 0)
            return white;
        const bool fresh = !g.id;
        if (fresh) gl::GenTextures(1, &g.id);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, g.id);
        curTex0 = g.id;
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       tex->pixels.data());
        // Mipmapped at any size (OpenGL ES 3.0 allows it): distant texels read from a small level.
        const bool pot = (tex->width & (tex->width - 1)) == 0 && (tex->height & (tex->height - 1)) == 0;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pot ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pot ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        gl::GenerateMipmap(GL_TEXTURE_2D);
        g.version = tex->version;
        return g.id;
    }

    // Frees GPU copies of meshes and textures nobody holds any more.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                gl::DeleteVertexArrays(1, &it->second.vao);
                gl::DeleteBuffers(1, &it->second.vbo);
                gl::DeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                if (!it->second.ownedByTarget && it->second.id) gl::DeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        curVao = curTex0 = ~0u;
    }

    // ---- materials ----
    void ApplyMaterial(Program& p, const Material& m, bool litProgram) {
        if (curMaterial == &m) return;
        curMaterial = &m;
        ++changes;
        Color c = m.color();
        gl::Uniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
        gl::Uniform1f(p.U("uAlpha"), m.GetFloat("_Alpha"));
        auto tex = m.GetTexture("_MainTex");
        BindTex0(TextureId(tex));
        if (litProgram) {
            gl::Uniform1f(p.U("uMetallic"), m.GetFloat("_Metallic"));
            gl::Uniform1f(p.U("uGloss"), m.GetFloat("_Glossiness"));
            Color e = m.GetColor("_EmissionColor");
            float k = m.HasProperty("_EmissionColor") ? m.GetFloat("_Intensity") : 0;
            gl::Uniform3f(p.U("uEmission"), e.r * k, e.g * k, e.b * k);
        } else {
            // Emissive and additive surfaces glow by "_Intensity"; plain unlit ones show their colour.
            const bool glows = m.shader == "Emissive" || m.shader == "Additive";
            gl::Uniform1f(p.U("uIntensity"), glows ? m.GetFloat("_Intensity") : 1.0f);
            gl::Uniform1f(p.U("uSoftDisc"), !tex && m.shader == "Particle" ? 1.0f : 0.0f);
            gl::Uniform1f(p.U("uPremultiply"), m.shader == "Additive" ? 1.0f : 0.0f);
        }
    }

    // ---- frame ----
    void CollectLights(Scene& scene) {
        lights.clear();
        shadowLight = nullptr;
        for (Light* l : scene.FindComponents<Light>()) {
            if (l->intensity <= 0) continue;
            lights.push_back({l, l->transform->position(), l->transform->forward()});
            if (!shadowLight && l->type == LightType::Directional && l->shadows) shadowLight = l;
        }
    }

    // The lights the camera can see lit ground from: every directional light, and the point and spot
    // lights whose reach is in the frustum and not lost in the distance (a long road of lamp posts).
    void CullLights(const Frustum& fr, const Vec3& eye) {
        viewLights.clear();
        for (auto& l : lights) {
            if (l.light->type != LightType::Directional) {
                const float reach = std::max(l.light->range, 0.01f);
                if (Vec3::Distance(l.position, eye) - reach > kLightViewDistance) continue;
                if (!fr.Sees(l.position, reach)) continue;
            }
            viewLights.push_back(&l);
        }
    }

    // The lights that reach a box (world centre and half size): the shadow caster first, other
    // directional ones, then at most kMaxLocalLights point and spot lights whose range meets the box,
    // nearest to it and to the eye first (on a long road the lamps beside the viewer, not those by the
    // road's middle). The box, not a sphere round it, so a flat tile of ground takes only the lamps
    // whose pools fall on it.
    int PickLights(const Vec3& centre, const Vec3& half, const Vec3& eye,
                   std::array<const LightInfo*, kMaxLights>& out) {
        int n = 0;
        if (shadowLight)
            for (const LightInfo* l : viewLights)
                if (l->light == shadowLight) out[n++] = l;
        for (const LightInfo* l : viewLights)
            if (l->light->type == LightType::Directional && l->light != shadowLight && n < kMaxLights - 1)
                out[n++] = l;
        std::array<std::pair<float, const LightInfo*>, kMaxLocalLights + 1> near{};
        int m = 0;
        for (const LightInfo* l : viewLights) {
            if (l->light->type == LightType::Directional) continue;
            const Vec3 d = l->position - centre;
            const Vec3 out3{std::max(std::fabs(d.x) - half.x, 0.0f), std::max(std::fabs(d.y) - half.y, 0.0f),
                            std::max(std::fabs(d.z) - half.z, 0.0f)};
            const float gap = out3.Magnitude();
            if (gap >= l->light->range) continue;
            const float score = gap + Vec3::Distance(l->position, eye);
            // Insertion into the few best so far.
            int at = m < kMaxLocalLights ? m++ : kMaxLocalLights;
            if (at == kMaxLocalLights && score >= near[kMaxLocalLights - 1].first) continue;
            near[at] = {score, l};
            for (; at > 0 && near[at].first < near[at - 1].first; --at) std::swap(near[at], near[at - 1]);
        }
        for (int i = 0; i < m && n < kMaxLights; ++i) out[n++] = near[i].second;
        return n;
    }

    void UploadLights(Program& p, const std::array<const LightInfo*, kMaxLights>& set, int n) {
        std::array<float, kMaxLights * 4> pos{}, col{}, spot{};
        for (int i = 0; i < n; ++i) {
            const Light& l = *set[i]->light;
            const bool dir = l.type == LightType::Directional;
            Vec3 p3 = dir ? -set[i]->forward.Normalized() : set[i]->position;
            pos[i * 4] = p3.x, pos[i * 4 + 1] = p3.y, pos[i * 4 + 2] = p3.z,
                    pos[i * 4 + 3] = dir ? 0.0f : 1.0f;
            col[i * 4] = l.color.r * l.intensity, col[i * 4 + 1] = l.color.g * l.intensity;
            col[i * 4 + 2] = l.color.b * l.intensity, col[i * 4 + 3] = std::max(l.range, 0.01f);
            Vec3 f = set[i]->forward;
            spot[i * 4] = f.x, spot[i * 4 + 1] = f.y, spot[i * 4 + 2] = f.z;
            spot[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * kDeg2Rad) : -2.0f;
        }
        gl::Uniform4fv(p.U("uLightPos"), n, pos.data());
        gl::Uniform4fv(p.U("uLightColor"), n, col.data());
        gl::Uniform4fv(p.U("uLightSpot"), n, spot.data());
    }

    void Collect(Scene& scene, const Camera& cam, const Vec3& eye, const Frustum& fr,
                 std::vector<DrawItem>& items) {
        for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
            if (!(cam.cullingMask & (1u << (r->gameObject->layer & 31)))) continue;
            GpuMesh* g = Upload(r->mesh);
            if (!g || r->materials.empty()) continue;
            const Transform& t = *r->transform;
            Vec3 s = t.lossyScale();
            Mat4 model = Trs(t.position(), t.rotation(), s);
            Vec3 centre = model.Point(g->centre);
            float radius = g->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (!fr.Sees(centre, radius)) continue;
            // World bounds: the local box's half size through the absolute rotation and scale.
            const Vec3& h = g->halfSize;
            auto extent = [&](int row) {
                return std::fabs(model.at(row, 0)) * h.x + std::fabs(model.at(row, 1)) * h.y +
                       std::fabs(model.at(row, 2)) * h.z;
            };
            const Vec3 half{extent(0), extent(1), extent(2)};
            auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1 / v : 0.0f; };
            Mat4 normalMat = Trs({}, t.rotation(), {inv(s.x), inv(s.y), inv(s.z)});
            const auto& subs = r->mesh->subMeshes;
            const size_t parts = subs.empty() ? 1 : subs.size();
            for (size_t i = 0; i < parts; ++i) {
                Material* m = r->materials[std::min(i, r->materials.size() - 1)].get();
                if (!m) continue;
                unsigned first = subs.empty() ? 0 : subs[i].first,
                         count = subs.empty() ? g->indexCount : subs[i].count;
                const float distance = Vec3::Distance(centre, eye);
                int program = kUnlitProgram;
                std::array<const LightInfo*, kMaxLights> set{};
                int n = 0;
                if (IsLit(*m)) {
                    n = PickLights(centre, half, eye, set);
                    const bool shadowed =
                        shadowLight && r->receiveShadows && n > 0 && set[0]->light == shadowLight;
                    program = n * kLitPerCount + (shadowed ? kLitShadow : 0) +
                              (m->GetTexture("_MainTex") ? kLitTexture : 0);
                }
                // Buckets grow with distance (about 1.4x each), so near draws go first without
                // breaking up every run of one material.
                const int bucket = static_cast<int>(2 * std::log2(std::max(distance, 1.0f)));
                items.push_back({g, m, model, normalMat, first, count, centre, radius, distance,
                                 r->receiveShadows, program, set, n, bucket, BlendOf(*m), RootOf(t)});
            }
        }
    }

    void DrawItems(std::vector<DrawItem>& items, const Mat4& viewProj, const Vec3& eye, bool transparent) {
        std::array<const LightInfo*, kMaxLights> prevSet{};
        int prevN = -1;
        const Program* prevProgram = nullptr;
        for (auto& it : items) {
            if ((it.blend != Blend::Opaque) != transparent) continue;
            const bool litProgram = it.program < kLitVariants;
            Program& p = litProgram ? lit[it.program] : unlit;
            if (&p != prevProgram) {
                Use(p);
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
                    if (it.program & kLitShadow) {
                        gl::UniformMatrix4fv(p.U("uShadowMat"), 1, GL_FALSE, shadowMat.m.data());
                        gl::ActiveTexture(GL_TEXTURE1);
                        gl::BindTexture(GL_TEXTURE_2D, shadow.depth);
                        gl::ActiveTexture(GL_TEXTURE0);
                    }
                }
                prevProgram = &p;
                prevN = -1;
            }
            SetBlend(it.blend);
            DepthWrite(it.blend == Blend::Opaque);
            ApplyMaterial(p, *it.material, litProgram);
            if (litProgram) {
                if (it.lightCount > 0 && (it.lightCount != prevN || it.lights != prevSet)) {
                    UploadLights(p, it.lights, it.lightCount);
                    prevSet = it.lights, prevN = it.lightCount;
                }
                gl::UniformMatrix4fv(p.U("uNormalMat"), 1, GL_FALSE, it.normalMat.m.data());
            }
            gl::UniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, it.model.m.data());
            BindVao(it.mesh->vao);
            gl::DrawElements(GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * sizeof(unsigned)));
            ++draws;
        }
    }

    void RenderShadowMap(Scene& scene, const Vec3& focus) {
        if (!shadowLight) return;
        Vec3 dir = shadowLight->transform->forward();
        Quat rot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
        Mat4 vp = Ortho(kShadowExtent, kShadowExtent, -200, 200) * View(focus, rot);
        // Shadow coordinates in 0..1 come from the shader; this keeps them in clip space.
        shadowMat = vp;
        BindTarget(&shadow, 0, 0);
        DepthWrite(true);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        Use(depth);
        gl::UniformMatrix4fv(depth.U("uViewProj"), 1, GL_FALSE, vp.m.data());
        SetBlend(Blend::Opaque);
        Cull(false);  // both faces: thin parts cast too
        Frustum fr(vp);
        for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
            if (!r->castShadows || r->materials.empty() || !r->materials[0]) continue;
            if (BlendOf(*r->materials[0]) != Blend::Opaque) continue;
            GpuMesh* g = Upload(r->mesh);
            if (!g) continue;
            const Transform& t = *r->transform;
            Vec3 s = t.lossyScale();
            Mat4 model = Trs(t.position(), t.rotation(), s);
            const float radius = g->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            // The map holds what stands on the ground (cars, props): the ground itself and walls longer
            // than the map would fill all of it to cast nothing anyone sees.
            if (radius > kShadowExtent || !fr.Sees(model.Point(g->centre), radius)) continue;
            gl::UniformMatrix4fv(depth.U("uModel"), 1, GL_FALSE, model.m.data());
            BindVao(g->vao);
            gl::DrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
            ++draws;
        }
        Cull(true);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // The pixels a box of the world covers on screen, for a scissor; false when none. A box reaching
    // behind the eye takes the whole screen.
    static bool ScreenRect(const Mat4& viewProj, const std::array<Vec3, 8>& corners, int w, int h,
                           std::array<int, 4>& rect) {
        float lo[2] = {1, 1}, hi[2] = {-1, -1};
        for (const Vec3& c : corners) {
            const Vec3 clip = viewProj.Point(c);
            const float cw = viewProj.at(3, 0) * c.x + viewProj.at(3, 1) * c.y + viewProj.at(3, 2) * c.z +
                             viewProj.at(3, 3);
            if (cw <= 1e-3f) {
                rect = {0, 0, w, h};
                return true;
            }
            for (int k = 0; k < 2; ++k) {
                const float ndc = (k ? clip.y : clip.x) / cw;
                lo[k] = std::min(lo[k], ndc), hi[k] = std::max(hi[k], ndc);
            }
        }
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] * 0.5f + 0.5f) * w)) - 1, 0, w);
        const int y0 = std::clamp(static_cast<int>(std::floor((lo[1] * 0.5f + 0.5f) * h)) - 1, 0, h);
        const int x1 = std::clamp(static_cast<int>(std::ceil((hi[0] * 0.5f + 0.5f) * w)) + 1, 0, w);
        const int y1 = std::clamp(static_cast<int>(std::ceil((hi[1] * 0.5f + 0.5f) * h)) + 1, 0, h);
        rect = {x0, y0, x1 - x0, y1 - y0};
        return x1 > x0 && y1 > y0;
    }

    void DrawProjectors(Scene& scene, std::vector<DrawItem>& items, const Mat4& viewProj, int w, int h) {
        auto projectors = scene.FindComponents<Projector>();
        if (projectors.empty()) return;
        Use(projector);
        gl::UniformMatrix4fv(projector.U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
        DepthWrite(false);
        Offset(true);
        gl::Enable(GL_SCISSOR_TEST);
        for (Projector* pj : projectors) {
            if (!pj->material) continue;
            const Transform& t = *pj->transform;
            const float half = std::max(pj->orthographicSize, 0.01f);
            Mat4 proj = Ortho(half * pj->aspectRatio, half, pj->nearClipPlane, pj->farClipPlane) *
                        View(t.position(), t.rotation());
            Vec3 centre = t.position() + t.forward() * ((pj->nearClipPlane + pj->farClipPlane) * 0.5f);
            float reach = std::sqrt(half * half * (1 + pj->aspectRatio * pj->aspectRatio)) +
                          (pj->farClipPlane - pj->nearClipPlane) * 0.5f;
            // Receivers are drawn again only inside the pixels the projector's box covers: a blob under
            // the car must not shade the whole ground a second time.
            std::array<Vec3, 8> box;
            for (int k = 0; k < 8; ++k)
                box[k] = t.position() +
                         t.right() * (k & 1 ? half * pj->aspectRatio : -half * pj->aspectRatio) +
                         t.up() * (k & 2 ? half : -half) +
                         t.forward() * (k & 4 ? pj->farClipPlane : pj->nearClipPlane);
            std::array<int, 4> rect{};
            if (!ScreenRect(viewProj, box, w, h, rect)) continue;
            gl::Scissor(rect[0], rect[1], rect[2], rect[3]);
            const Material& m = *pj->material;
            const bool additive = m.shader == "Additive";
            SetBlend(additive ? Blend::Additive : Blend::Darken);
            auto tex = m.GetTexture("_ShadowTex") ? m.GetTexture("_ShadowTex") : m.GetTexture("_MainTex");
            BindTex0(TextureId(tex));
            Color c = m.color();
            const float intensity = additive ? m.GetFloat("_Intensity") : 1.0f;
            gl::Uniform4f(projector.U("uColor"), c.r * intensity, c.g * intensity, c.b * intensity, c.a);
            gl::Uniform1f(projector.U("uAlpha"), m.GetFloat("_Alpha"));
            gl::Uniform1f(projector.U("uHasTexture"), tex ? 1.0f : 0.0f);
            gl::Uniform1f(projector.U("uAdditive"), additive ? 1.0f : 0.0f);
            gl::UniformMatrix4fv(projector.U("uProjector"), 1, GL_FALSE, proj.m.data());
            // The object carrying the projector (the car) does not receive its own blob.
            const Transform* own = RootOf(t);
            for (auto& it : items) {
                if (it.blend != Blend::Opaque || it.root == own) continue;
                if (Vec3::Distance(it.centre, centre) > it.radius + reach) continue;
                gl::UniformMatrix4fv(projector.U("uModel"), 1, GL_FALSE, it.model.m.data());
                BindVao(it.mesh->vao);
                gl::DrawElements(
                    GL_TRIANGLES, it.count, GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * sizeof(unsigned)));
                ++draws;
            }
        }
        gl::Disable(GL_SCISSOR_TEST);
        Offset(false);
    }

    // Uploads this frame's vertices into a buffer that only grows, so steady frames allocate nothing.
    void Stream(unsigned vao, unsigned vbo, size_t& capacity, const void* data, size_t bytes) {
        BindVao(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            gl::BufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    }

    void StreamVertices(const std::vector<Vertex>& v) {
        Stream(dynVao, dynVbo, dynCapacity, v.data(), v.size() * sizeof(Vertex));
    }

    void DrawSkidMarks(Scene& scene, const Mat4& viewProj, const Vec3& eye) {
        for (SkidMarks* s : scene.FindComponents<SkidMarks>()) {
            if (!s->material || s->marks().empty()) continue;
            auto& [mesh, version] = skidMeshes[s];
            if (!mesh || version != s->version()) {
                if (!mesh) mesh = std::make_shared<Mesh>();
                mesh->vertices.clear(), mesh->normals.clear(), mesh->uvs.clear(), mesh->colors.clear();
                mesh->indices.clear();
                const auto& marks = s->marks();
                for (const auto& mk : marks) {
                    if (mk.lastIndex < 0) continue;
                    const auto& prev = marks[mk.lastIndex];
                    unsigned b = static_cast<unsigned>(mesh->vertices.size());
                    for (auto [p, a, v] : {std::tuple{prev.posL, prev.intensity, 0.0f},
                                           {prev.posR, prev.intensity, 0.0f},
                                           {mk.posR, mk.intensity, 1.0f},
                                           {mk.posL, mk.intensity, 1.0f}}) {
                        mesh->vertices.push_back(p);
                        mesh->normals.push_back(mk.normal);
                        mesh->uvs.push_back({0, v});
                        mesh->colors.push_back({1, 1, 1, a});
                    }
                    mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
                }
                ++mesh->version;
                version = s->version();
            }
            GpuMesh* g = Upload(mesh);
            if (!g) continue;
            Use(unlit);
            gl::UniformMatrix4fv(unlit.U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
            gl::Uniform3f(unlit.U("uCamPos"), eye.x, eye.y, eye.z);
            Mat4 id = Mat4::Identity();
            gl::UniformMatrix4fv(unlit.U("uModel"), 1, GL_FALSE, id.m.data());
            ApplyMaterial(unlit, *s->material, false);
            SetBlend(Blend::Alpha);
            DepthWrite(false);
            Offset(true);
            Cull(false);
            BindVao(g->vao);
            gl::DrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
            ++draws;
            Cull(true);
            Offset(false);
        }
    }

    void DrawParticles(Scene& scene, const Mat4& viewProj, const Vec3& eye, const Quat& camRot) {
        const Vec3 right = camRot * Vec3::Right(), up = camRot * Vec3::Up();
        std::vector<Vertex>& v = streamed;
        for (ParticleSystem* ps : scene.FindComponents<ParticleSystem>()) {
            if (ps->particles().empty()) continue;
            v.clear();
            const Transform& t = *ps->transform;
            for (const auto& p : ps->particles()) {
                Vec3 c = ps->worldSpace ? p.position : t.TransformPoint(p.position);
                float h = p.size * 0.5f;
                std::uint8_t col[4] = {Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)};
                Vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h,
                                   c - right * h + up * h};
                const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int k : {0, 1, 2, 0, 2, 3})
                    v.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                 {0, 0, -1},
                                 {uvs[k][0], uvs[k][1]},
                                 {col[0], col[1], col[2], col[3]}});
            }
            static const std::shared_ptr<Material> kPuff = [] {
                auto m = std::make_shared<Material>();
                m->shader = "Particle";
                m->renderQueue = 3000;
                return m;
            }();
            const Material& m = ps->material ? *ps->material : *kPuff;
            Use(unlit);
            gl::UniformMatrix4fv(unlit.U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
            gl::Uniform3f(unlit.U("uCamPos"), eye.x, eye.y, eye.z);
            Mat4 id = Mat4::Identity();
            gl::UniformMatrix4fv(unlit.U("uModel"), 1, GL_FALSE, id.m.data());
            ApplyMaterial(unlit, m, false);
            if (!m.GetTexture("_MainTex")) gl::Uniform1f(unlit.U("uSoftDisc"), 1);
            SetBlend(m.shader == "Additive" ? Blend::Additive : Blend::Alpha);
            DepthWrite(false);
            Cull(false);
            StreamVertices(v);
            gl::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
            ++draws;
            Cull(true);
            curMaterial = nullptr;  // the soft-disc switch above is not part of the material
        }
    }

    void DrawFlares(Scene& scene, const Camera& cam, const Mat4& viewProj, const Vec3& eye, float aspect) {
        std::vector<Vertex>& v = streamed;
        v.clear();
        for (LensFlare* f : scene.FindComponents<LensFlare>()) {
            if (f->brightness <= 0.001f) continue;
            if (!(cam.cullingMask & (1u << (f->gameObject->layer & 31)))) continue;
            Vec3 p = f->transform->position();
            // Pulled towards the eye so the lamp's own glass does not hide it.
            Vec3 toEye = eye - p;
            float d = toEye.Magnitude();
            if (d < 1e-3f) continue;
            p += toEye * (std::min(0.4f, d * 0.5f) / d);
            const float size = mathf::Clamp(0.06f * f->brightness, 0.0f, 0.6f);
            std::uint8_t col[4] = {Byte(f->color.r), Byte(f->color.g), Byte(f->color.b), 0};
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                Vertex vx{
                    {p.x, p.y, p.z}, {0, 0, 0}, {corners[k][0], corners[k][1]}, {col[0], col[1], col[2], 0}};
                // The size rides in alpha as a share of the screen height (0..1 maps to 0..0.6).
                vx.color[3] = Byte(size / 0.6f);
                v.push_back(vx);
            }
        }
        if (v.empty()) return;
        Use(flare);
        gl::UniformMatrix4fv(flare.U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
        gl::Uniform1f(flare.U("uAspect"), aspect);
        SetBlend(Blend::Additive);
        DepthWrite(false);
        Cull(false);
        StreamVertices(v);
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
        ++draws;
        Cull(true);
    }

    void FullScreen(unsigned source, Vec2 step, unsigned history = 0, float mix = 0) {
        Use(post);
        SetBlend(Blend::Opaque);
        DepthTest(false);
        DepthWrite(false);
        Cull(false);
        BindTex0(source);
        gl::Uniform2f(post.U("uStep"), step.x, step.y);
        gl::Uniform1f(post.U("uHistoryMix"), history ? mix : 0.0f);
        if (history) {
            gl::ActiveTexture(GL_TEXTURE1);
            gl::BindTexture(GL_TEXTURE_2D, history);
            gl::ActiveTexture(GL_TEXTURE0);
        }
        BindVao(quadVao);
        gl::DrawArrays(GL_TRIANGLES, 0, 6);
        ++draws;
        DepthTest(true);
        Cull(true);
    }

    void RenderCamera(Scene& scene, Camera& cam, Target& out, bool clearColor) {
        const int w = out.w, h = out.h;
        const float aspect = h > 0 ? static_cast<float>(w) / h : 1;
        const Transform& t = *cam.transform;
        const Vec3 eye = t.position();
        const Quat rot = t.rotation();
        Mat4 proj = cam.orthographic
                        ? Ortho(cam.orthographicSize * aspect, cam.orthographicSize, cam.nearClipPlane,
                                cam.farClipPlane)
                        : Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
        Mat4 viewProj = proj * View(eye, rot);

        auto* blur = cam.gameObject->GetComponent<BlurEffect>();
        auto* motion = cam.gameObject->GetComponent<MotionBlurEffect>();
        const bool useBlur = blur && blur->enabled() && blur->blurSize > 0.01f;
        const bool useMotion = motion && motion->enabled() && motion->amount > 0.001f;
        Target* dest = &out;
        if (useBlur || useMotion) {
            MakeTarget(work, w, h);
            dest = &work;
        }

        timer.Start();
        RenderShadowMap(scene, eye + t.forward() * (kShadowExtent * 0.6f));
        timer.End(kShadowPass);
        BindTarget(dest, w, h);
        DepthWrite(true);
        const Color bg = cam.backgroundColor;
        gl::ClearColor(bg.r, bg.g, bg.b, 1);
        gl::Clear((clearColor || dest != &out ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);

        items.clear();
        Frustum fr(viewProj);
        CullLights(fr, eye);
        Collect(scene, cam, eye, fr, items);
        // Opaque: near to far by coarse buckets (what is in front hides the rest before it is shaded),
        // within a bucket by program, then material, then mesh, so state changes stay few.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.blend != b.blend) return a.blend < b.blend;
            if (a.blend != Blend::Opaque) {
                if (a.material->renderQueue != b.material->renderQueue)
                    return a.material->renderQueue < b.material->renderQueue;
                return a.distance > b.distance;  // transparent: back to front
            }
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.depthBucket != b.depthBucket) return a.depthBucket < b.depthBucket;
            if (a.program != b.program) return a.program < b.program;
            if (a.material != b.material) return a.material < b.material;
            return a.mesh < b.mesh;
        });
        // Strictly nearer for opaque surfaces: where two lie in one plane (a pad over a road) the second
        // is not shaded again. Later passes draw over them with a polygon offset or no depth write.
        gl::DepthFunc(GL_LESS);
        DrawItems(items, viewProj, eye, false);
        gl::DepthFunc(GL_LEQUAL);
        timer.End(kOpaquePass);
        DrawProjectors(scene, items, viewProj, w, h);
        timer.End(kProjectorPass);
        DrawSkidMarks(scene, viewProj, eye);
        timer.End(kSkidPass);
        DrawItems(items, viewProj, eye, true);
        timer.End(kTransparentPass);
        DrawParticles(scene, viewProj, eye, rot);
        timer.End(kParticlePass);
        DrawFlares(scene, cam, viewProj, eye, aspect);
        timer.End(kFlarePass);
        DepthWrite(true);

        if (dest == &out) return;
        unsigned source = work.color;
        if (useMotion) {
            Target& hist = histories[&cam];
            const bool fresh = !hist.fbo || hist.w != w || hist.h != h;
            MakeTarget(hist, w, h);
            MakeTarget(ping, w, h);
            BindTarget(&ping, w, h);
            FullScreen(source, {}, fresh ? 0 : hist.color, mathf::Clamp(motion->amount, 0.0f, 0.9f));
            BindTarget(&hist, w, h);
            FullScreen(ping.color, {});
            source = hist.color;
        }
        if (useBlur) {
            MakeTarget(ping, w, h);
            MakeTarget(pong, w, h);
            // blurSize is in pixels at 720 lines, so a phone and a desktop blur alike.
            const float px = blur->blurSize * h / 720.0f;
            for (int i = 0; i < std::max(blur->iterations, 1); ++i) {
                const float spread = px * (1.0f + i) / std::max(blur->iterations, 1);
                BindTarget(&ping, w, h);
                FullScreen(source, {spread / w, 0});
                BindTarget(&pong, w, h);
                FullScreen(ping.color, {0, spread / h});
                source = pong.color;
            }
        }
        BindTarget(&out, w, h);
        FullScreen(source, {});
        timer.End(kEffectPass);
    }

    void DrawUi(Scene& scene, int w, int h) {
#ifdef NL_HAVE_UI
        std::vector<UiQuad> quads = BuildUiDrawList(scene);
        if (quads.empty()) return;
        struct UiVertex {
            float x, y, u, v;
            std::uint8_t c[4];
        };
        std::vector<UiVertex> verts;
        verts.reserve(quads.size() * 6);
        for (const auto& q : quads) {
            std::uint8_t c[4] = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
            UiVertex a{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, {c[0], c[1], c[2], c[3]}};
            UiVertex b{q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, {c[0], c[1], c[2], c[3]}};
            UiVertex cc{q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, {c[0], c[1], c[2], c[3]}};
            UiVertex d{q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, {c[0], c[1], c[2], c[3]}};
            verts.insert(verts.end(), {a, b, cc, a, cc, d});
        }
        Use(ui);
        gl::Uniform2f(ui.U("uScreen"), static_cast<float>(w), static_cast<float>(h));
        SetBlend(Blend::Alpha);
        DepthTest(false);
        DepthWrite(false);
        Cull(false);
        Stream(uiVao, uiVbo, uiCapacity, verts.data(), verts.size() * sizeof(UiVertex));
        // One draw per run of quads that share a texture.
        size_t start = 0;
        for (size_t i = 1; i <= quads.size(); ++i) {
            if (i < quads.size() && quads[i].texture == quads[start].texture) continue;
            BindTex0(TextureId(quads[start].texture));
            gl::DrawArrays(GL_TRIANGLES, static_cast<int>(start * 6), static_cast<int>((i - start) * 6));
            ++draws;
            start = i;
        }
        DepthTest(true);
        Cull(true);
#else
        (void)scene, (void)w, (void)h;
#endif
    }

    // Draws the scene into out (the window when out.fbo is 0).
    void Draw(Scene& scene, Target& out) {
        const int w = out.w, h = out.h;
        CollectLights(scene);
        std::vector<Camera*> cams = scene.FindComponents<Camera>();
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        bool screenCleared = false;
        for (Camera* cam : cams) {
            if (cam->renderToTexture) {
                Target& t = cameraTargets[cam];
                MakeTarget(t, w, h);
                if (!cam->targetTexture) cam->targetTexture = std::make_shared<Texture>();
                cam->targetTexture->name = cam->gameObject->name + " picture";
                cam->targetTexture->width = w;
                cam->targetTexture->height = h;
                GpuTexture& g = textures[cam->targetTexture.get()];
                g.source = cam->targetTexture;
                g.id = t.color;
                g.ownedByTarget = true;
                RenderCamera(scene, *cam, t, true);
            } else {
                RenderCamera(scene, *cam, out, !screenCleared);
                screenCleared = true;
            }
        }
        BindTarget(&out, w, h);
        if (!screenCleared) {
            DepthWrite(true);
            gl::ClearColor(0, 0, 0, 1);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        timer.Start();
        DrawUi(scene, w, h);
        timer.End(kUiPass);
    }

    void Render(Scene& scene, int w, int h) {
        draws = changes = 0;
        if (w <= 0 || h <= 0) return;
        if (++frameCount % 300 == 0) Sweep();
        // Straight onto the window: a copy through an off-screen picture costs a full-screen pass a
        // frame. Screenshots draw the scene again into that picture instead (Capture).
        Target window;
        window.w = w, window.h = h;
        Draw(scene, window);
        timer.FrameDone(draws);
        lastW = w, lastH = h;
        haveFrame = true;
    }

    bool Capture(Scene& scene, std::vector<std::uint8_t>& pixels) {
        if (!haveFrame) return false;
        MakeTarget(frame, lastW, lastH);
        Draw(scene, frame);
        pixels.resize(static_cast<size_t>(frame.w) * frame.h * 4);
        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadPixels(0, 0, frame.w, frame.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        // The picture is opaque; alpha left by blending is not part of it.
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return true;
    }
    int lastW = 0, lastH = 0;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(bool es, std::string& error) { return impl_->Init(es, error); }

void GlRenderer::Render(Scene& scene, int width, int height) { impl_->Render(scene, width, height); }

bool GlRenderer::ReadFrame(Scene& scene, int& width, int& height, std::vector<std::uint8_t>& pixels) {
    if (!impl_->Capture(scene, pixels)) return false;
    width = impl_->frame.w;
    height = impl_->frame.h;
    return true;
}

int GlRenderer::drawCalls() const { return impl_->draws; }
int GlRenderer::stateChanges() const { return impl_->changes; }

}  // namespace nl
