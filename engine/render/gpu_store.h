#pragma once
// GPU copies of what the scene holds: meshes and textures uploaded the first time they are seen and
// again when their version changes, freed when nothing holds them any more; the off-screen pictures
// (render targets); and buffers for vertices streamed every frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nl {

class GlState;
struct Mesh;
struct Texture;

// The vertex layout every mesh and streamed draw uses.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

std::uint8_t ColorByte(float v);
// Uploads a picture of w x h (RGBA8, or one channel of coverage) into the bound 2D texture with its
// whole mip chain.
void UploadWithMipmaps(const std::uint8_t* pixels, int w, int h, int channels = 4);

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned version = ~0u;
    unsigned indexCount = 0;
    bool warned = false;  // a mesh without arrays or copy here was reported once
};

struct GpuTexture {
    std::weak_ptr<Texture> source;
    unsigned id = 0;
    unsigned version = ~0u;
    int width = 0, height = 0, channels = 0;  // of the copy made
    bool ownedByTarget = false;               // a camera's picture, drawn on the GPU
};

// An off-screen picture: colour texture and depth renderbuffer, or a depth texture alone.
struct GlTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    bool depthTexture = false;
};

class GpuStore {
public:
    explicit GpuStore(GlState& state) : state_(state) {}
    // Creates the shared objects (the white texture, the streaming buffers). Needs a current context.
    void Init();

    // The mesh on the GPU, uploaded now if new or changed; null for an empty mesh.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // The texture's GL name (uploaded now if new or changed); the white texture for none.
    unsigned TextureId(const std::shared_ptr<Texture>& tex);
    // Lets tex stand for a picture the GPU draws (a camera's target): its pixels are never uploaded.
    void AdoptTargetTexture(const std::shared_ptr<Texture>& tex, unsigned id);
    unsigned white() const { return white_; }
    // Frees GPU copies of meshes and textures nobody holds any more.
    void Sweep();

    // (Re)creates t at w x h if its size differs; depthOnly makes a depth texture (the shadow map).
    void MakeTarget(GlTarget& t, int w, int h, bool depthOnly = false);
    // Deletes t's objects and empties it.
    void FreeTarget(GlTarget& t);

    // This frame's vertices into a buffer that only grows, so steady frames allocate nothing; leaves
    // the buffer's vertex array bound.
    void StreamVertices(const std::vector<Vertex>& v);
    void Stream(unsigned vao, unsigned vbo, size_t& capacity, const void* data, size_t bytes);
    // A vertex array over one buffer of Vertex records (created when vbo is 0).
    unsigned MakeVertexArray(unsigned& vbo, unsigned ibo = 0);

private:
    GlState& state_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    unsigned white_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0;  // per-frame vertices (particles, flares)
    size_t dynCapacity_ = 0;
};

}  // namespace nl
