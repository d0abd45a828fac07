#pragma once
// Triangle meshes, loaded or generated from parameters (boxes, wheels, car bodies, terrain).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;      // optional, per vertex
    std::vector<unsigned> indices;  // three per triangle
    // Sub-meshes: index ranges that take one material each; empty means one sub-mesh of everything.
    // A sub-mesh with bounds of its own (a tile of merged scenery) is culled and lit by them instead of
    // the whole mesh's: one renderer holds many tiles, each drawn with only the lamps near it.
    struct SubMesh {
        SubMesh() = default;
        SubMesh(unsigned first, unsigned count) : first(first), count(count) {}
        unsigned first = 0, count = 0;
        bool hasBounds = false;
        Vec3 min, max;  // local, when hasBounds
    };
    std::vector<SubMesh> subMeshes;
    unsigned version = 0;  // bump after changing the arrays
    // Only drawn: no game code reads the arrays once the mesh is built (merged scenery). The window
    // renderer then frees them after the upload, keeping what a draw needs (bounds, index count):
    // in the GPU's memory the mesh is held once, not twice. Headless runs keep the arrays.
    bool drawOnly = false;

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    // Something to draw: vertices and indices, held or handed to the GPU.
    bool drawable() const { return released_ || (!vertices.empty() && !indices.empty()); }
    unsigned indexCount() const;
    // Frees the arrays of a drawOnly mesh whose GPU copy is made (the renderer calls it); the bounds,
    // index count and sub-meshes stay.
    void ReleaseArrays();
    bool released() const { return released_; }
    void RecalculateNormals();
    // Appends another mesh moved by offset/rotation/scale (as a new sub-mesh when asSubMesh).
    void Append(const Mesh& other, const Vec3& offset = {}, const Quat& rotation = {},
                const Vec3& scale = {1, 1, 1}, bool asSubMesh = false);

    static std::shared_ptr<Mesh> Box(const Vec3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16);
    // Along the local x axis (a wheel), centred.
    static std::shared_ptr<Mesh> Cylinder(float radius, float width, int segments = 24);
    static std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, int cells = 1);
    static std::shared_ptr<Mesh> Quad(float w, float h);
    // From a content description: {"generator": "box", "size": [...]} and the other generators,
    // or a path text naming content/Meshes/NAME.json with vertex arrays. where names it in errors.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, const std::string& where);

private:
    bool released_ = false;
    Vec3 releasedMin_, releasedMax_;
    unsigned releasedIndices_ = 0;
};

}  // namespace nl
