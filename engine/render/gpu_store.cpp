/*
 * Keeps one GPU copy per mesh and texture, looked up by address and checked against a weak
 * pointer, since a freed object's address can be used again. A version that differs from the
 * recorded one triggers a new upload on the next request, after which the source may drop its own
 * arrays. Sweep later deletes copies whose source has gone. Most work here binds GL objects
 * directly, so the shared GlState must be told, by a Note or a Forget call, or it would skip a
 * bind that is needed. Init has to run before textures are asked for or vertices streamed.
 */
#include "engine/render/gpu_store.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/render/gl_functions.h"
#include "engine/render/gl_state.h"
#include "engine/render/mesh.h"
#include "engine/render/mipmaps.h"
#include "engine/render/texture.h"

namespace nl {

// Clamps first, so 1.7 gives 255 instead of wrapping round, and rounds to nearest: 0.5 gives 128.
std::uint8_t ColorByte(float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255)); }

void GpuStore::Init() {
    // White, sampled as content pictures are (levels, trilinear, repeating): a software driver builds
    // its code for each way of sampling it meets, so a draw without a picture then shares the code of
    // those with one.
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    const std::vector<std::uint8_t> px(2 * 2 * 4, 255);
    UploadWithMipmaps(px.data(), 2, 2);
    // GL's own wrap mode for a new texture is repeat, so only the filters need setting.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // dynVbo_ is still 0 here, so this call creates the buffer too; its storage comes with the
    // first Stream.
    dynVao_ = MakeVertexArray(dynVbo_);
    state_.ForgetTex0();
}

// The attribute slots 0 to 3 are position, normal, uv and colour, and programs drawing Vertex
// records must have their inputs at the same numbers. A vbo of 0 is replaced by a new name,
// written back to the caller.
unsigned GpuStore::MakeVertexArray(unsigned& vbo, unsigned ibo) {
    unsigned vao = 0;
    gl::GenVertexArrays(1, &vao);
    gl::BindVertexArray(vao);
    if (!vbo) gl::GenBuffers(1, &vbo);
    // Must be bound before the pointers below, as each of them records the array buffer bound at
    // that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is stored in the vertex array itself, so it has to come after the
    // vertex array is bound.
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
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbinding keeps a later index buffer bind from changing this vertex array.
    gl::BindVertexArray(0);
    state_.ForgetVao();
    return vao;
}

// The pointer returned stays valid while other meshes are added, because unordered_map does not
// move its elements, but not once Sweep erases the entry.
GpuMesh* GpuStore::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || !mesh->drawable()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    if (g.source.lock() != mesh) {  // a new mesh at a reused address
        g.source = mesh;
        // No real upload has happened for this mesh, so the version is set to a mark that forces
        // one; the GL objects are kept and refilled.
        g.version = ~0u;
    }
    if (g.version == mesh->version && g.vao) return &g;
    // Arrays handed over already (to another renderer): nothing to upload from.
    if (mesh->vertices.empty()) {
        if (!g.vao && !g.warned)
            LogError("render: mesh \"" + mesh->name +
                     "\" left its arrays to another renderer's GPU copy; not drawn here");
        // Keeps repeated calls for the same mesh from logging again.
        g.warned = true;
        return g.vao ? &g : nullptr;
    }
    if (!g.vao) {
        gl::GenBuffers(1, &g.ibo);
        g.vao = MakeVertexArray(g.vbo, g.ibo);
    }
    // Weaves the separate arrays into Vertex records. Short or absent arrays are filled in per
    // vertex: with 4 vertices and 2 uvs, the last two get (0, 0). White is the neutral colour,
    // since the shaders multiply by it.
    std::vector<Vertex> v(mesh->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vec3& p = mesh->vertices[i];
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3::Up();
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        v[i] = {{p.x, p.y, p.z},
                {n.x, n.y, n.z},
                {uv.x, uv.y},
                {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}};
    }
    // Needed before the index upload below, which has no bind of its own and goes to the index
    // buffer this vertex array holds.
    gl::BindVertexArray(g.vao);
    state_.NoteVao(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, v.size() * sizeof(Vertex), v.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(unsigned), mesh->indices.data(),
                   GL_STATIC_DRAW);
    // Draws need the count from here, as the mesh may give up its indices just below.
    g.indexCount = static_cast<unsigned>(mesh->indices.size());
    g.version = mesh->version;
    mesh->ReleaseArrays();  // a drawOnly mesh lives on in the GPU copy alone
    return &g;
}

// Fills the chain down to 1 x 1, because GL treats a texture with missing levels as incomplete
// when a mipmap filter is set. After 8 x 2 it expects 4 x 1, 2 x 1 and 1 x 1, so HalvePixels has
// to return sizes that follow this halving.
void UploadWithMipmaps(const std::uint8_t* pixels, int w, int h, int channels) {
    const int internalFormat = channels == 1 ? GL_R8 : GL_RGBA8;
    const unsigned format = channels == 1 ? GL_RED : GL_RGBA;
    gl::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    for (int i = 1; w > 1 || h > 1; ++i) {
        int nw = 0, nh = 0;
        level = HalvePixels(pixels, w, h, channels, nw, nh);
        gl::TexImage2D(GL_TEXTURE_2D, i, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE, level.data());
        pixels = level.data();  // read by the next round before level is replaced
        w = nw, h = nh;
    }
}

unsigned GpuStore::TextureId(const std::shared_ptr<Texture>& tex) {
    if (!tex) return white_;
    GpuTexture& g = textures_[tex.get()];
    if (g.source.lock() != tex) {
        g.source = tex;
        g.version = ~0u;
        g.width = g.height = g.channels = 0;  // another picture at a freed one's address: send it whole
        g.ownedByTarget = false;
    }
    // Drawn by the GPU, so the version and pixels are not looked at.
    if (g.ownedByTarget) return g.id ? g.id : white_;
    if (g.version == tex->version && g.id) return g.id;
    const bool coverage = tex->channels == 1;
    // The version is not recorded on this path, so the next call tries again.
    if ((tex->channels != 1 && tex->channels != 4) || tex->width <= 0 || !tex->EnsurePixels()) return white_;
    // Rows alone will do only if the copy has the same size and format and no smaller levels that
    // would go stale. The range leaves out changedTo: rows 40 to 56 of a 512 wide coverage atlas
    // send 16 rows, 8192 bytes, from offset 20480.
    const bool rowsOnly = g.id && !tex->mipmapped && g.width == tex->width && g.height == tex->height &&
                          g.channels == tex->channels && tex->changedFrom >= 0 &&
                          tex->changedTo > tex->changedFrom && tex->changedTo <= tex->height;
    if (!g.id) gl::GenTextures(1, &g.id);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, g.id);
    state_.NoteTex0(g.id);
    // Rows are packed tightly. GL's default alignment of 4 would step 8 bytes for each row of a
    // coverage picture 5 wide and skew it.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned format = coverage ? GL_RED : GL_RGBA;
    if (rowsOnly) {
        // A glyph's few rows instead of the whole atlas (and its levels) each time one is added.
        const size_t row = static_cast<size_t>(tex->width) * tex->channels;
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, tex->changedFrom, tex->width,
                          tex->changedTo - tex->changedFrom, format, GL_UNSIGNED_BYTE,
                          tex->pixels.data() + row * tex->changedFrom);
    } else if (tex->mipmapped) {
        // Mipmapped at any size (OpenGL ES 3.0 allows it): distant texels read from a small level. The
        // levels are averaged here rather than by the driver (see mipmaps.h).
        UploadWithMipmaps(tex->pixels.data(), tex->width, tex->height, tex->channels);
    } else {
        gl::TexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, tex->width, tex->height, 0, format,
                       GL_UNSIGNED_BYTE, tex->pixels.data());
    }
    // An empty range makes the next new version go up whole, unless rows are marked again.
    tex->changedFrom = tex->changedTo = 0;
    g.width = tex->width, g.height = tex->height, g.channels = tex->channels;
    g.version = tex->version;
    // Swizzle, filters and wrapping stay with the texture object from its first full upload. The
    // pixels are kept as well, since this path returns before they are released.
    if (rowsOnly) return g.id;
    // Coverage reads as white with alpha, so shaders sample it as they would an RGBA texture.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Other
    // sizes clamp at the edge instead of repeating.
    const bool pot = (tex->width & (tex->width - 1)) == 0 && (tex->height & (tex->height - 1)) == 0;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      tex->mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pot ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pot ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.version = tex->version;
    tex->ReleasePixels();  // a picture from content lives on in the GPU copy alone
    return g.id;
}

// The store only borrows id: Sweep will not delete it, and TextureId goes on returning it, so a
// target made anew must be adopted again with its new name.
void GpuStore::AdoptTargetTexture(const std::shared_ptr<Texture>& tex, unsigned id) {
    GpuTexture& g = textures_[tex.get()];
    g.source = tex;
    g.id = id;
    g.ownedByTarget = true;
}

// Needs the GL context current. Pointers from Upload to the erased entries end here.
void GpuStore::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            // An entry that was never uploaded holds zeros, which GL ignores.
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vbo);
            gl::DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (!it->second.ownedByTarget && it->second.id) gl::DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // GL may hand a deleted name out again, and a cached one would then look bound when it is not.
    state_.ForgetVao();
    state_.ForgetTex0();
}

// Textures and renderbuffers have separate names, so depthTexture must tell which delete call
// fits. Emptying t makes a second call do nothing.
void GpuStore::FreeTarget(GlTarget& t) {
    if (!t.fbo) return;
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

// Only the size is compared, so a target has to stay of one kind, depth only or not. A new target
// is left bound as the framebuffer, so callers must bind the one they draw to afterwards.
void GpuStore::MakeTarget(GlTarget& t, int w, int h, bool depthOnly) {
    if (t.fbo && t.w == w && t.h == h) return;
    FreeTarget(t);
    t.w = w;
    t.h = h;
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (depthOnly) {
        t.depthTexture = true;
        gl::GenTextures(1, &t.depth);
        gl::BindTexture(GL_TEXTURE_2D, t.depth);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                       nullptr);
        // The lit shader compares depths itself at each tap; blending neighbouring depths first
        // would give values that belong to no surface.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    } else {
        gl::GenTextures(1, &t.color);
        gl::BindTexture(GL_TEXTURE_2D, t.color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has one level, and GL's default filter would ask for more. Linear is also
        // what the blur pass relies on, and clamping stops its taps wrapping to the far edge.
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
    // A failure is only logged, and t keeps its size, so the next call of that size returns early
    // without trying again.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError("render: an off-screen picture of " + std::to_string(w) + "x" + std::to_string(h) +
                 " is not supported by the driver");
    state_.ForgetTex0();
}

// capacity must be the caller's record for this same vbo. Each call overwrites from the start, so
// vertices of an earlier call must be drawn before the next.
void GpuStore::Stream(unsigned vao, unsigned vbo, size_t& capacity, const void* data, size_t bytes) {
    state_.BindVao(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) {
        // At least doubles: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives
        // 5000. The old contents are lost, which does no harm as the data is written afterwards.
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void GpuStore::StreamVertices(const std::vector<Vertex>& v) {
    Stream(dynVao_, dynVbo_, dynCapacity_, v.data(), v.size() * sizeof(Vertex));
}

}  // namespace nl
