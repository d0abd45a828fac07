// The arena's ground plan: tarmac pad and straight, the walls that hold the car in, the ramp, the
// off-road patch and the moon. Every edge a car can reach has a wall, so nothing drives off the world.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena/arena_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_object.h"
#include "props/road_reset.h"

namespace nl {

namespace arena {

namespace {
std::shared_ptr<Material> Paint(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->SetColor(c);
    m->SetFloat("_Glossiness", 0.2f);
    return m;
}

// A static box: the collider whole, its look in tiles (the collider's children) so that each tile's
// draw takes only the lamps that reach it and tiles out of view are culled. xCuts and zCuts split
// the box's local x and z (from -size/2 to size/2, or a part of that: the rest is not drawn);
// faces between tiles are left out.
SceneObject* TiledBox(Scene& s, const char* name, Vec3 centre, Vec3 size,
                      const std::shared_ptr<Material>& look, const std::vector<std::vector<float>>& xCuts,
                      const std::vector<std::vector<float>>& zCuts, const char* surface = "Tarmac") {
    SceneObject* o = s.CreateObject(name);
    o->transform.SetPosition(centre);
    auto* col = o->AddComponent<BoxCollider>();
    col->size = size;
    col->material = PhysicsMaterials::Find(surface);
    const Vec3 h = size * 0.5f;
    auto outer = [](float v, float edge) { return std::fabs(v - edge) < 1e-3f; };
    for (size_t part = 0; part < xCuts.size() && part < zCuts.size(); ++part) {
        const auto &xs = xCuts[part], &zs = zCuts[part];
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            for (size_t k = 0; k + 1 < zs.size(); ++k) {
                const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[k], z1 = zs[k + 1];
                // Faces in Mesh::Box order: +x, -x, +y, -y, +z, -z.
                const bool keep[6] = {outer(x1, h.x), outer(x0, -h.x), true,
                                      true,           outer(z1, h.z),  outer(z0, -h.z)};
                auto mesh = Mesh::Box({x1 - x0, size.y, z1 - z0});
                std::vector<unsigned> kept;
                for (int f = 0; f < 6; ++f)
                    if (keep[f])
                        kept.insert(kept.end(), mesh->indices.begin() + f * 6,
                                    mesh->indices.begin() + f * 6 + 6);
                mesh->indices = std::move(kept);
                // Corners on the cuts themselves, every tile at the box's own transform: neighbours
                // share their edges bit for bit, so no crack shows between them.
                for (Vec3& v : mesh->vertices) v = {v.x > 0 ? x1 : x0, v.y, v.z > 0 ? z1 : z0};
                mesh->name = std::string(name) + "Tile";
                mesh->version++;
                SceneObject* tile = s.CreateObject(mesh->name, o);
                auto* r = tile->AddComponent<MeshRenderer>();
                r->mesh = mesh;
                r->SetMaterial(look);
            }
    }
    return o;
}

// Cuts from a to b every step (the last piece takes what is left).
std::vector<float> Cuts(float a, float b, float step) {
    std::vector<float> c;
    for (float v = a; v < b - step * 0.5f; v += step) c.push_back(v);
    c.push_back(b);
    return c;
}

SceneObject* Box(Scene& s, const char* name, Vec3 centre, Vec3 size, const std::shared_ptr<Material>& look,
                 float tile = 0) {
    const float step = tile > 0 ? tile : std::max(size.x, size.z);
    return TiledBox(s, name, centre, size, look, {Cuts(-size.x / 2, size.x / 2, std::min(step, size.x))},
                    {Cuts(-size.z / 2, size.z / 2, std::min(step, size.z))});
}
// A flat-shaded mesh of the collider's triangles, so the ramp looks like the slope the car meets.
std::shared_ptr<Mesh> Wedge(const std::vector<Vec3>& v, const std::vector<unsigned>& tris) {
    auto m = std::make_shared<Mesh>();
    m->name = "ArenaRamp";
    for (unsigned i : tris) {
        m->vertices.push_back(v[i]);
        m->uvs.push_back({v[i].x, v[i].z});
        m->indices.push_back(static_cast<unsigned>(m->indices.size()));
    }
    m->RecalculateNormals();
    return m;
}
}  // namespace

bool RoadAt(const Vec3& near, RoadPose& pose) {
    // Back on the centre line, abreast of where the car was, facing up the straight.
    pose.position = {0, 0, mathf::Clamp(near.z, -kPadZ + 20, kStraightEnd - 50)};
    pose.forward = {0, 0, 1};
    return true;
}

SceneObject* BuildGround(Scene& s) {
    auto tarmac = Paint("ArenaTarmac", {0.12f, 0.12f, 0.13f, 1});
    auto wall = Paint("ArenaWall", {0.55f, 0.5f, 0.45f, 1});
    auto ramp = Paint("ArenaRamp", {0.7f, 0.55f, 0.1f, 1});
    const float length = kStraightEnd - kStraightStart;
    {
        // The straight's look starts at the pad's edge (the pad covers the rest). Where the lamps stand it
        // is in 25 m tiles and three strips, the lamp rows' pools falling on the outer ones and only the
        // narrow middle taking both; beyond them, long tiles the whole width, for culling alone.
        const float mid = (kStraightStart + kStraightEnd) / 2, half = kStraightWidth / 2;
        const float padEdge = kPadZ - mid, litEnd = kLampsUntil - mid, end = kStraightEnd - mid;
        TiledBox(s, "Straight", {0, -0.5f, mid}, {kStraightWidth, 1, length}, tarmac,
                 {{-half, -3, 3, half}, {-half, half}}, {Cuts(padEdge, litEnd, 25), Cuts(litEnd, end, 200)});
        // The pad around the start, where the walls, the ramp and the terrain patch are.
        Box(s, "Pad", {0, -0.5f, 0}, {240, 1, 2 * kPadZ}, tarmac, 20);
        Box(s, "WallEast", {120.5f, 1.5f, 0}, {1, 3, 2 * kPadZ}, wall, 40);
        Box(s, "WallSouth", {0, 1.5f, -100.5f}, {240, 3, 1}, wall, 40);
        Box(s, "CrashWall", {-60, 1.5f, 60}, {30, 3, 1}, wall);
        const float wallLength = kStraightEnd - kPadZ, wallMid = (kPadZ + kStraightEnd) / 2;
        // The pad's open edges: north beside the straight's mouth, and west around the off-road patch.
        const float northSpan = 120 - (half + 1);
        for (float side : {-1.0f, 1.0f})
            Box(s, side < 0 ? "WallNorthWest" : "WallNorthEast", {side * (120 - northSpan / 2), 1.5f, 100.5f},
                {northSpan, 3, 1}, wall, 40);
        const float patchLo = kTerrainZ, patchHi = kTerrainZ + kTerrainSize;
        Box(s, "WallWestSouth", {-120.5f, 1.5f, (-kPadZ + patchLo) / 2}, {1, 3, patchLo + kPadZ}, wall, 40);
        Box(s, "WallWestNorth", {-120.5f, 1.5f, (patchHi + kPadZ) / 2}, {1, 3, kPadZ - patchHi}, wall, 40);
        Box(s, "WallPatchWest", {kTerrainX - 0.5f, 1.5f, kTerrainZ + kTerrainSize / 2},
            {1, 3, kTerrainSize + 2}, wall, 40);
        for (float z : {patchLo - 0.5f, patchHi + 0.5f})
            Box(s, z < 0 ? "WallPatchSouth" : "WallPatchNorth", {kTerrainX + kTerrainSize / 2, 1.5f, z},
                {kTerrainSize, 3, 1}, wall, 40);
        Box(s, "WallStraightEnd", {0, 1, kStraightEnd + 0.5f}, {kStraightWidth + 2, 2, 1}, wall);
        // Unseen backing behind every outer wall: at full speed a car moves more than a wall's
        // thickness in one physics step and would pass through the wall alone.
        const float t = 8;
        const struct {
            Vec3 centre, size;
        } backing[] = {
            {{120 + 1 + t / 2, 1.5f, 0}, {t, 3, 2 * kPadZ + 2 * t}},
            {{0, 1.5f, -kPadZ - 1 - t / 2}, {240 + 2 * t, 3, t}},
            {{75.5f, 1.5f, kPadZ + 1 + t / 2}, {89, 3, t}},
            {{-75.5f, 1.5f, kPadZ + 1 + t / 2}, {89, 3, t}},
            {{-120 - 1 - t / 2, 1.5f, -70}, {t, 3, 60}},
            {{-120 - 1 - t / 2, 1.5f, 70}, {t, 3, 60}},
            {{kTerrainX - 1 - t / 2, 1.5f, kTerrainZ + kTerrainSize / 2}, {t, 3, kTerrainSize + 2 * t}},
            {{kTerrainX + kTerrainSize / 2, 1.5f, kTerrainZ - 1 - t / 2}, {kTerrainSize, 3, t}},
            {{kTerrainX + kTerrainSize / 2, 1.5f, kTerrainZ + kTerrainSize + 1 + t / 2},
             {kTerrainSize, 3, t}},
            {{half + 1 + t / 2, 1, wallMid}, {t, 2, wallLength}},
            {{-half - 1 - t / 2, 1, wallMid}, {t, 2, wallLength}},
            {{0, 1, kStraightEnd + 1 + t / 2}, {kStraightWidth + 2 + 2 * t, 2, t}},
        };
        for (const auto& b : backing) {
            // Down into the ground too, so a hard hit pushes a car back, never under the wall.
            SceneObject* o = s.CreateObject("WallBacking");
            o->transform.SetPosition(b.centre - Vec3{0, 3, 0});
            auto* col = o->AddComponent<BoxCollider>();
            col->size = b.size + Vec3{0, 6, 0};
            col->material = PhysicsMaterials::Find("Tarmac");
        }
        for (float side : {-1.0f, 1.0f})
            TiledBox(s, side < 0 ? "StraightWallWest" : "StraightWallEast",
                     {side * (half + 0.5f), 1, wallMid}, {1, 2, wallLength}, wall,
                     {{-0.5f, 0.5f}, {-0.5f, 0.5f}},
                     {Cuts(-wallLength / 2, kLampsUntil - wallMid, 25),
                      Cuts(kLampsUntil - wallMid, wallLength / 2, 200)});
    }

    // A wedge ramp, 20 m long, rising to 2.5 m, facing +z.
    {
        SceneObject* o = s.CreateObject("Ramp");
        o->transform.SetPosition({60, 0, 20});
        auto* col = o->AddComponent<MeshCollider>();
        const float w = 4, len = 20, h = 2.5f;
        col->vertices = {{-w, 0, 0}, {w, 0, 0}, {-w, h, len}, {w, h, len}, {-w, 0, len}, {w, 0, len}};
        col->indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 0, 4, 2, 1, 3, 5};
        col->material = PhysicsMaterials::Find("Tarmac");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Wedge(col->vertices, col->indices);
        r->SetMaterial(ramp);
    }

    // The off-road patch west of the pad: gentle bumps that meet the tarmac at its edges.
    {
        SceneObject* o = s.CreateObject("Terrain");
        o->transform.SetPosition({kTerrainX, 0, kTerrainZ});
        auto* t = o->AddComponent<TerrainCollider>();
        const int n = 33;
        t->resolution = n;
        t->size = {kTerrainSize, 2, kTerrainSize};
        t->heights.assign(n * n, 0);
        t->layers = kDirtSurface + 1;
        t->layerWeights.assign(t->layers, std::vector<float>(n * n, 0));
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (n - 1);
                const float edge = std::min({u, 1 - u, v, 1 - v});
                t->heights[z * n + x] =
                    mathf::Clamp01(edge * 4) * 0.04f * (1 + std::sin(u * 19) * std::cos(v * 17));
                const bool sand = u < 0.5f;
                t->layerWeights[kSandSurface][z * n + x] = sand ? 1.0f : 0.0f;
                t->layerWeights[kDirtSurface][z * n + x] = sand ? 0.0f : 1.0f;
            }
        // The collider grows from its corner, the plane from its middle: the look sits on the patch's
        // middle so that what is seen is what the wheels meet.
        SceneObject* look = s.CreateObject("TerrainLook", o);
        look->transform.SetLocalPosition({kTerrainSize / 2, 0.01f, kTerrainSize / 2});
        auto* r = look->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Plane(kTerrainSize, kTerrainSize, 8);
        r->SetMaterial(Paint("ArenaSand", {0.76f, 0.62f, 0.38f, 1}));
    }

    SceneObject* sun = s.CreateObject("Moon");
    sun->transform.SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.6f;

    SceneObject* start = s.CreateObject("CarStart");
    start->transform.SetPosition({0, 0.6f, 0});
    return start;
}

}  // namespace arena

}  // namespace nl
