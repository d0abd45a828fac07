#pragma once
// Builds a terrain mesh from a height map's red channel: one vertex per pixel, two triangles per
// quad of pixels, lifted to MaxHeight at full red, centred on the object.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

struct Mesh;
struct Texture;

class MeshFromHeightMap : public Component {
public:
    std::shared_ptr<Texture> HeightMap;
    float MaxHeight = 30;
    bool RebuildTerrain = false;
    std::shared_ptr<Mesh> thisMesh;
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs;
    std::vector<unsigned> tris;
    int VertCount = 0;

    void Start() override;
    void Update() override;
    void BuildMesh();
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
