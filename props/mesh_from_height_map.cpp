/*
 * Turns an image into a renderable grid. BuildMesh fills the working arrays verts, uvs and tris
 * from the pixels, copies them into thisMesh and hands that to the object's MeshRenderer. It runs
 * once on start, then on each update while RebuildTerrain is set.
 */
#include "props/mesh_from_height_map.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"

namespace nl {

void MeshFromHeightMap::Start() { BuildMesh(); }

// The flag is not cleared here, so the mesh is rebuilt every frame until something else switches
// it off.
void MeshFromHeightMap::Update() {
    if (!RebuildTerrain) return;
    verts.clear();
    uvs.clear();
    tris.clear();
    BuildMesh();
}

// An early return leaves thisMesh and the renderer as they were.
void MeshFromHeightMap::BuildMesh() {
    if (!HeightMap || HeightMap->width <= 0 || HeightMap->height <= 0) return;
    const int w = HeightMap->width, h = HeightMap->height;
    // Four bytes per pixel are needed; the cast comes first so that the product is not computed in
    // int.
    if (!HeightMap->EnsurePixels() || HeightMap->pixels.size() < static_cast<size_t>(w) * h * 4) return;
    VertCount = w * h;
    verts.assign(VertCount, Vec3{});
    uvs.assign(VertCount, Vec2{});
    // A 3 x 2 map has 6 vertices and 2 quads, so 12 indices; a map one pixel wide or high has
    // none.
    tris.assign(static_cast<size_t>(w - 1) * (h - 1) * 6, 0);
    // Vertices are local to the object, so the terrain lies around it wherever it stands.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int k = c + r * w;
            // Red 51 gives 0.2, which is a height of 6 at MaxHeight 30.
            const float red = HeightMap->pixels[static_cast<size_t>(k) * 4] / 255.0f;
            verts[k] = {-w / 2.0f + r, MaxHeight * mathf::Clamp01(red), -h / 2.0f + c};
            uvs[k] = {static_cast<float>(c) / w, static_cast<float>(r) / w};
        }
    for (int r = 0; r + 1 < h; ++r)
        for (int c = 0; c + 1 < w; ++c) {
            // q numbers the quad, d is its corner in this row and e the one in the next. With w =
            // 3, r = 0, c = 1: q = 1, d = 1, e = 4, giving triangles 4,1,5 and 1,2,5.
            const unsigned q = c + r * (w - 1), d = c + r * w, e = d + w;
            const unsigned t[6] = {e, d, e + 1, d, d + 1, e + 1};
            for (int j = 0; j < 6; ++j) tris[6 * q + j] = t[j];
        }
    if (!thisMesh) thisMesh = std::make_shared<Mesh>();
    thisMesh->name = gameObject->name + " terrain";
    thisMesh->vertices = verts;
    thisMesh->uvs = uvs;
    thisMesh->indices = tris;
    // Needs the new vertices and indices in place first.
    thisMesh->RecalculateNormals();
    thisMesh->version++;
    auto* renderer = gameObject->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject->AddComponent<MeshRenderer>();
    renderer->mesh = thisMesh;
}

void MeshFromHeightMap::Configure(const ComponentData& d) {
    d.Read("MaxHeight", MaxHeight);
    d.Read("RebuildTerrain", RebuildTerrain);
    if (d.Has("HeightMap")) {
        std::string path;
        d.Read("HeightMap", path);
        HeightMap = Texture::Load(path);
    }
}

}  // namespace nl
