#include "world/map/world_area_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "world/map/world_map.h"

namespace nl {

namespace {

// ---- Materials of the map (shared for the process; the building material is content so the night
// look can switch its shader) ----
std::shared_ptr<Material> Paint(const char* name, Color c, float gloss = 0.2f, const char* shader = "Standard",
                                float intensity = 1) {
    static std::map<std::string, std::shared_ptr<Material>> made;
    auto& m = made[name];
    if (!m) {
        m = std::make_shared<Material>();
        m->name = name;
        m->shader = shader;
        m->SetColor(c);
        m->SetFloat("_Glossiness", gloss);
        m->SetFloat("_Intensity", intensity);
    }
    return m;
}

std::shared_ptr<Material> MaterialFor(const std::string& key) {
    if (key == "Building") return Material::Load("Misc/MainBuildingMaterial");
    if (key == "Roof") return Paint("MapRoof", {0.09f, 0.09f, 0.11f, 1}, 0.1f);
    if (key == "Tarmac") return Paint("MapTarmac", {0.11f, 0.11f, 0.12f, 1}, 0.35f);
    if (key == "Line") return Paint("MapLine", {0.85f, 0.85f, 0.8f, 1}, 0.3f);
    if (key == "LineYellow") return Paint("MapLineYellow", {0.9f, 0.7f, 0.15f, 1}, 0.3f);
    // The ground draws after the roads and buildings on it, so the pixels they cover are not shaded twice.
    auto ground = [](std::shared_ptr<Material> m) {
        m->renderQueue = 2010;
        return m;
    };
    if (key == "sidewalk") return ground(Paint("MapSidewalk", {0.3f, 0.3f, 0.32f, 1}, 0.15f));
    if (key == "concrete") return ground(Paint("MapConcrete", {0.34f, 0.33f, 0.31f, 1}, 0.15f));
    if (key == "apron") return ground(Paint("MapApron", {0.28f, 0.29f, 0.3f, 1}, 0.2f));
    if (key == "grass") return ground(Paint("MapGrass", {0.12f, 0.2f, 0.09f, 1}, 0.05f));
    if (key == "water") return ground(Paint("MapWater", {0.02f, 0.05f, 0.09f, 1}, 0.95f));
    // The plain ground under every area draws last of all: where an area's own ground covers it, its
    // pixels fail the depth test and are not shaded.
    if (key == "baseGround") {
        auto m = Paint("MapBaseGround", {0.1f, 0.16f, 0.08f, 1}, 0.05f);
        m->renderQueue = 2020;
        return m;
    }
    if (key == "Props") return Paint("MapProps", {1, 1, 1, 1}, 0.3f);
    if (key == "Metal") return Paint("MapMetal", {0.25f, 0.26f, 0.28f, 1}, 0.5f);
    if (key == "Glow") return Paint("MapGlow", {1, 1, 1, 1}, 0, "Emissive", 1.6f);
    if (key == "LampGlass") return Paint("MapLampGlass", {1, 0.82f, 0.55f, 1}, 0, "Emissive", 2.2f);
    if (key == "Wall") return Paint("MapWall", {0.42f, 0.4f, 0.37f, 1}, 0.1f);
    if (key == "Reflector") return Paint("MapReflector", {1, 0.55f, 0.1f, 1}, 0, "Emissive", 1.2f);
    if (key == "Ramp") return Paint("MapRamp", {0.75f, 0.55f, 0.1f, 1}, 0.3f);
    if (key == "Terrain") return Paint("MapTerrain", {1, 1, 1, 1}, 0.05f);
    if (key == "Tree") return Paint("MapTree", {1, 1, 1, 1}, 0.05f);
    return Paint("MapProps", {1, 1, 1, 1});
}

// ---- Batching: geometry merged per chunk of the map and material ----
// Flat lit surfaces (road surfaces and their markings, the ground) are cut into tiles inside their
// chunk's mesh: each tile is a sub-mesh with bounds of its own, culled and shaded with only the lamps
// whose pools reach it. A lamp's pool is about 70 m across, so a 25 m piece of road takes one or two
// lamps where the whole 150 m chunk took four on every pixel. Tiles are sub-meshes, not objects of their
// own: every component costs each frame's update passes, even one that does nothing in them.
constexpr float kRoadTile = 25;    // metres of road per piece and per tile of road surface and markings
constexpr float kGroundTile = 50;  // cells of the ground (pavements, parks, aprons)

// A merged mesh as small as it can be on the CPU until its upload: no colours when all are white and
// no normals when all face straight up (the renderer's defaults: roads, markings, pavements), no spare
// capacity left by the merging.
void Compact(Mesh& m) {
    if (std::all_of(m.colors.begin(), m.colors.end(), [](const Color& c) { return c == Color::White(); }))
        std::vector<Color>().swap(m.colors);
    if (std::all_of(m.normals.begin(), m.normals.end(), [](const Vec3& n) { return n == Vec3::Up(); }))
        std::vector<Vec3>().swap(m.normals);
    m.vertices.shrink_to_fit();
    m.normals.shrink_to_fit();
    m.uvs.shrink_to_fit();
    m.colors.shrink_to_fit();
    m.indices.shrink_to_fit();
}

class Batches {
public:
    explicit Batches(float chunk) : chunk_(chunk) {}
    // The mesh for material at (x, z): one per chunk of the map (chunk metres, else the builder's).
    Mesh& At(const std::string& material, float x, float z, float chunk = 0) { return Piece(material, x, z, chunk, 0); }
    // The same chunk's mesh, cut into tiles of tile metres drawn and lit each by itself.
    Mesh& Tile(const std::string& material, float x, float z, float tile) { return Piece(material, x, z, 0, tile); }

    void Emit(SceneObject* parent, const std::string& prefix) {
        Scene& s = parent->scene();
        // The pieces of one material and chunk, in key order (tile by tile), become one mesh.
        std::map<ChunkKey, std::vector<const Part*>> chunks;
        for (auto& [key, part] : parts_)
            if (!part.mesh->indices.empty()) chunks[key.chunk].push_back(&part);
        // Every mesh first, then the objects: the objects and components are then allocated side by
        // side, not between megabytes of vertices, and the update passes that walk them every frame
        // stay in few cache lines and pages (interleaved, the headless world ran a quarter slower).
        std::vector<std::pair<std::shared_ptr<Mesh>, const std::string*>> meshes;
        for (auto& [key, pieces] : chunks) {
            const auto& [material, cx, cz, c] = key;
            std::shared_ptr<Mesh> mesh = pieces.front()->mesh;
            if (pieces.front()->tiled) mesh = Merge(pieces);
            mesh->name = prefix + material + "_" + std::to_string(cx) + "_" + std::to_string(cz);
            if (mesh->normals.size() != mesh->vertices.size()) mesh->RecalculateNormals();
            Compact(*mesh);
            mesh->version++;
            mesh->drawOnly = true;
            meshes.emplace_back(mesh, &material);
        }
        parts_.clear();  // the tiles' own meshes, merged now
        for (auto& [mesh, material] : meshes) {
            SceneObject* o = s.CreateObject(mesh->name, parent);
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = mesh;
            r->SetMaterial(MaterialFor(*material));
            r->castShadows = false;
        }
    }

private:
    using ChunkKey = std::tuple<std::string, int, int, int>;  // material, chunk x and z, chunk size
    struct PartKey {
        ChunkKey chunk;
        int tx, tz;  // tile inside the chunk (0 when not tiled)
        bool operator<(const PartKey& o) const { return std::tie(chunk, tx, tz) < std::tie(o.chunk, o.tx, o.tz); }
    };
    struct Part {
        std::shared_ptr<Mesh> mesh;
        bool tiled = false;
    };

    Mesh& Piece(const std::string& material, float x, float z, float chunk, float tile) {
        const float c = chunk > 0 ? chunk : chunk_;
        PartKey key{{material, static_cast<int>(std::floor(x / c)), static_cast<int>(std::floor(z / c)), static_cast<int>(c)},
                    tile > 0 ? static_cast<int>(std::floor(x / tile)) : 0,
                    tile > 0 ? static_cast<int>(std::floor(z / tile)) : 0};
        Part& p = parts_[key];
        if (!p.mesh) p.mesh = std::make_shared<Mesh>(), p.tiled = tile > 0;
        return *p.mesh;
    }

    // Tiles one after another in one mesh, each a sub-mesh with its own bounds.
    static std::shared_ptr<Mesh> Merge(const std::vector<const Part*>& pieces) {
        auto out = std::make_shared<Mesh>();
        for (const Part* p : pieces) {
            const Mesh& t = *p->mesh;
            const auto base = static_cast<unsigned>(out->vertices.size());
            Mesh::SubMesh sm;
            sm.first = static_cast<unsigned>(out->indices.size());
            sm.count = static_cast<unsigned>(t.indices.size());
            sm.hasBounds = true;
            sm.min = t.boundsMin();
            sm.max = t.boundsMax();
            out->subMeshes.push_back(sm);
            out->vertices.insert(out->vertices.end(), t.vertices.begin(), t.vertices.end());
            out->normals.insert(out->normals.end(), t.normals.begin(), t.normals.end());
            out->uvs.insert(out->uvs.end(), t.uvs.begin(), t.uvs.end());
            out->colors.insert(out->colors.end(), t.colors.begin(), t.colors.end());
            for (unsigned i : t.indices) out->indices.push_back(base + i);
        }
        return out;
    }

    float chunk_;
    std::map<PartKey, Part> parts_;
};

// A quad a-b-c-d, counter-clockwise seen from the side the normal points to.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col = Color::White(), Vec2 uv0 = {0, 0},
          Vec2 uv1 = {1, 0}, Vec2 uv2 = {1, 1}, Vec2 uv3 = {0, 1}) {
    const unsigned base = static_cast<unsigned>(m.vertices.size());
    const Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    for (const Vec3& v : {a, b, c, d}) m.vertices.push_back(v), m.normals.push_back(n), m.colors.push_back(col);
    for (const Vec2& uv : {uv0, uv1, uv2, uv3}) m.uvs.push_back(uv);
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// An axis-aligned box without its bottom face.
void Box(Mesh& m, Vec3 c, Vec3 s, Color col) {
    const Vec3 h = s * 0.5f;
    const float x0 = c.x - h.x, x1 = c.x + h.x, y0 = c.y - h.y, y1 = c.y + h.y, z0 = c.z - h.z, z1 = c.z + h.z;
    Quad(m, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, col);  // top
    Quad(m, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, col);  // +x
    Quad(m, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, col);  // -x
    Quad(m, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, col);  // +z
    Quad(m, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, col);  // -z
}

// A building: facades mapped onto the window atlas (a window 3.5 m wide and high), a dark roof.
void Building(Batches& b, const MapBox& box, unsigned seed) {
    const Vec3 h = box.size * 0.5f, c = box.centre;
    const float x0 = c.x - h.x, x1 = c.x + h.x, y0 = c.y - h.y, y1 = c.y + h.y, z0 = c.z - h.z, z1 = c.z + h.z;
    Mesh& f = b.At("Building", c.x, c.z);
    const float tile = 28;  // metres of facade per atlas repeat (8 windows)
    const float uo = static_cast<float>(seed % 8) / 8, vo = static_cast<float>((seed / 8) % 8) / 8;
    auto facade = [&](Vec3 a, Vec3 bb, float width) {
        const float u1 = uo + width / tile, v1 = vo + (y1 - y0) / tile;
        Quad(f, a, {a.x, y1, a.z}, {bb.x, y1, bb.z}, bb, Color::White(), {uo, vo}, {uo, v1}, {u1, v1}, {u1, vo});
    };
    facade({x1, y0, z0}, {x1, y0, z1}, z1 - z0);
    facade({x0, y0, z1}, {x0, y0, z0}, z1 - z0);
    facade({x1, y0, z1}, {x0, y0, z1}, x1 - x0);
    facade({x0, y0, z0}, {x1, y0, z0}, x1 - x0);
    Mesh& r = b.At("Roof", c.x, c.z);
    Quad(r, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
    // A rooftop block on the taller ones, and a red warning lamp on the tallest.
    if (box.size.y > 40) Box(r, {c.x, y1 + 2, c.z}, {box.size.x * 0.4f, 4, box.size.z * 0.4f}, Color::White());
    if (box.size.y > 70) Box(b.At("Glow", c.x, c.z), {c.x, y1 + 4.6f, c.z}, {0.8f, 1.2f, 0.8f}, {1, 0.1f, 0.05f, 1});
}

// Solid boxes of many props merged into one static triangle mesh per chunk: a few colliders instead
// of thousands (each component costs the frame something, whatever it does).
class SolidBatches {
public:
    explicit SolidBatches(float chunk) : chunk_(chunk) {}
    void Add(Vec3 c, Vec3 s) {
        auto& m = meshes_[{static_cast<int>(std::floor(c.x / chunk_)), static_cast<int>(std::floor(c.z / chunk_))}];
        const Vec3 h = s * 0.5f;
        const unsigned base = static_cast<unsigned>(m.vertices.size());
        for (int i = 0; i < 8; ++i)
            m.vertices.push_back({c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)});
        // Twelve triangles, wound outwards.
        static const unsigned tris[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        for (unsigned t : tris) m.indices.push_back(base + t);
    }
    void Emit(SceneObject* parent, const char* surface) {
        for (auto& [key, m] : meshes_) {
            if (m.indices.empty()) continue;
            auto* col = parent->AddComponent<MeshCollider>();
            col->vertices = std::move(m.vertices);
            col->indices = std::move(m.indices);
            col->material = PhysicsMaterials::Find(surface);
        }
    }

private:
    struct Tris {
        std::vector<Vec3> vertices;
        std::vector<unsigned> indices;
    };
    float chunk_;
    std::map<std::pair<int, int>, Tris> meshes_;
};

void AddBoxCollider(SceneObject* holder, Vec3 centre, Vec3 size, const char* surface) {
    auto* col = holder->AddComponent<BoxCollider>();
    col->center = centre;
    col->size = size;
    col->material = PhysicsMaterials::Find(surface);
}

// A ramp: up its length to the crest, then down a longer back slope, so a car met from behind drives
// over it instead of meeting a wall.
std::shared_ptr<Mesh> Wedge(float w, float len, float h, std::vector<Vec3>& verts, std::vector<unsigned>& tris) {
    const float back = len + std::max(len, h * 5);
    verts = {{-w, 0, 0}, {w, 0, 0}, {-w, h, len}, {w, h, len}, {-w, 0, back}, {w, 0, back}};
    tris = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 0, 4, 2, 1, 3, 5};
    auto m = std::make_shared<Mesh>();
    m->name = "MapRamp";
    for (unsigned i : tris) {
        m->vertices.push_back(verts[i]);
        m->uvs.push_back({verts[i].x, verts[i].z});
        // Stripes across the slope so the ramp reads at night.
        const bool stripe = static_cast<int>(std::floor(verts[i].z / 2)) % 2 == 0;
        m->colors.push_back(stripe ? Color{1, 1, 1, 1} : Color{0.7f, 0.7f, 0.7f, 1});
        m->indices.push_back(static_cast<unsigned>(m->indices.size()));
    }
    m->RecalculateNormals();
    return m;
}

bool InArea(const std::string& itemArea, const std::string& area) { return itemArea == area; }

void BuildRoads(const WorldMap& map, const std::string& area, Batches& b) {
    std::vector<float> nodeWidth(map.nodes.size(), 0);
    std::vector<Vec2> nodeDir(map.nodes.size(), {1, 0});
    for (const MapRoad& r : map.roads) {
        if (!InArea(r.area, area) || r.surface == "Dirt") continue;
        const Vec2 a = map.nodes[r.a], c = map.nodes[r.b];
        const float dx = c.x - a.x, dz = c.y - a.y, len = std::hypot(dx, dz);
        if (len <= 0) continue;
        const Vec2 d{dx / len, dz / len}, n{d.y, -d.x};  // n: the right-hand side
        for (int e : {r.a, r.b})
            if (r.width >= nodeWidth[e]) nodeWidth[e] = r.width, nodeDir[e] = d;
        const float hw = r.width / 2, y = 0.04f;
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / kRoadTile)));
        for (int k = 0; k < pieces; ++k) {
            const float s0 = len * k / pieces, s1 = len * (k + 1) / pieces;
            const Vec2 p0{a.x + d.x * s0, a.y + d.y * s0}, p1{a.x + d.x * s1, a.y + d.y * s1};
            Mesh& m = b.Tile("Tarmac", (p0.x + p1.x) / 2, (p0.y + p1.y) / 2, kRoadTile);
            Quad(m, {p0.x - n.x * hw, y, p0.y - n.y * hw}, {p1.x - n.x * hw, y, p1.y - n.y * hw},
                 {p1.x + n.x * hw, y, p1.y + n.y * hw}, {p0.x + n.x * hw, y, p0.y + n.y * hw});
        }
        // Markings: dashes on the centre line (and lane lines on wide roads), kept clear of junctions;
        // solid lines in tile-sized pieces, so each lies in the tile of its stretch of road.
        auto mark = [&](float offset, float s0, float s1, float thick, const char* mat) {
            const Vec2 p0{a.x + d.x * s0 + n.x * offset, a.y + d.y * s0 + n.y * offset};
            const Vec2 p1{p0.x + d.x * (s1 - s0), p0.y + d.y * (s1 - s0)};
            const float t = thick / 2, yy = 0.06f;
            Quad(b.Tile(mat, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2, kRoadTile),
                 {p0.x - n.x * t, yy, p0.y - n.y * t}, {p1.x - n.x * t, yy, p1.y - n.y * t},
                 {p1.x + n.x * t, yy, p1.y + n.y * t}, {p0.x + n.x * t, yy, p0.y + n.y * t});
        };
        auto dashes = [&](float offset, float dash, float gap, float thick, const char* mat) {
            for (float s = 12; s + dash < len - 12; s += dash + gap) mark(offset, s, s + dash, thick, mat);
        };
        auto solid = [&](float offset, float thick, const char* mat) {
            for (float s = 12; s < len - 12; s += kRoadTile)
                mark(offset, s, std::min(s + kRoadTile, len - 12), thick, mat);
        };
        if (r.width >= 40) {  // a runway: wide centre dashes and edge lines
            dashes(0, 30, 20, 0.9f, "Line");
            solid(-hw + 1, 0.6f, "Line");
            solid(hw - 1, 0.6f, "Line");
        } else if (r.width >= 20 && r.area == "Airport") {
            solid(0, 0.3f, "LineYellow");
        } else if (r.width >= 20) {
            solid(-0.3f, 0.2f, "LineYellow");
            solid(0.3f, 0.2f, "LineYellow");
            dashes(-hw / 2, 3, 6, 0.2f, "Line");
            dashes(hw / 2, 3, 6, 0.2f, "Line");
        } else {
            dashes(0, 3, 6, 0.2f, "Line");
        }
    }
    // Junction squares fill the corners where roads meet.
    for (size_t i = 0; i < map.nodes.size(); ++i) {
        if (nodeWidth[i] <= 0) continue;
        const Vec2 c = map.nodes[i], d = nodeDir[i], n{d.y, -d.x};
        const float h = nodeWidth[i] / 2, y = 0.035f;
        auto at = [&](float u, float v) { return Vec3{c.x + d.x * u + n.x * v, y, c.y + d.y * u + n.y * v}; };
        Quad(b.Tile("Tarmac", c.x, c.y, kRoadTile), at(-h, -h), at(h, -h), at(h, h), at(-h, h));
    }
}

void BuildGround(const WorldMap& map, const std::string& area, Batches& b, SceneObject* colliders) {
    for (size_t gi = 0; gi < map.ground.size(); ++gi) {
        const MapGround& g = map.ground[gi];
        if (!InArea(g.area, area)) continue;
        const MapRect r = g.rect;
        if (g.kind == "water") continue;  // the sea belongs to the edges: it is there whatever is shown
        // An overlay (a park, an apron) lies on a ground rect listed before it: drawn a little higher,
        // no collider of its own.
        bool overlay = false;
        for (size_t k = 0; k < gi; ++k) {
            const MapRect& o = map.ground[k].rect;
            if (map.ground[k].kind != "water" && r.x0 >= o.x0 && r.x1 <= o.x1 && r.z0 >= o.z0 && r.z1 <= o.z1)
                overlay = true;
        }
        const float y = overlay ? 0.015f : 0;
        const float cell = kGroundTile;
        for (float x = std::floor(r.x0 / cell) * cell; x < r.x1; x += cell)
            for (float z = std::floor(r.z0 / cell) * cell; z < r.z1; z += cell) {
                const float xa = std::max(x, r.x0), xb = std::min(x + cell, r.x1);
                const float za = std::max(z, r.z0), zb = std::min(z + cell, r.z1);
                if (xb - xa < 0.01f || zb - za < 0.01f) continue;
                Quad(b.Tile(g.kind, (xa + xb) / 2, (za + zb) / 2, kGroundTile), {xa, y, za}, {xa, y, zb},
                     {xb, y, zb}, {xb, y, za});
            }
        if (!overlay)
            AddBoxCollider(colliders, {(r.x0 + r.x1) / 2, -0.5f, (r.z0 + r.z1) / 2}, {r.x1 - r.x0, 1, r.z1 - r.z0},
                           g.kind == "grass" ? "Grass" : "Tarmac");
    }
}

void BuildBoxes(const WorldMap& map, const std::string& area, Batches& b, SceneObject* colliders) {
    unsigned seed = 0;
    SolidBatches solids(250);
    for (const MapBox& box : map.boxes) {
        if (!InArea(box.area, area)) continue;
        ++seed;
        if (box.kind == "building") {
            Building(b, box, seed * 2654435761u >> 7);
        } else if (box.kind == "runwayLight" || box.kind == "taxiLight") {
            Box(b.At("Glow", box.centre.x, box.centre.z), box.centre, box.size, box.color);
        } else if (box.kind == "terminal") {
            // The terminal's glass front glows like the city's windows.
            Building(b, box, seed * 40503u);
        } else {
            Box(b.At("Props", box.centre.x, box.centre.z), box.centre, box.size, box.color);
            if (box.kind == "hangar" || box.kind == "warehouse") {
                // A lit band over the doors on the south side, so the big sheds read at night.
                const Vec3 h = box.size * 0.5f;
                Box(b.At("Glow", box.centre.x, box.centre.z), {box.centre.x, box.centre.y + h.y * 0.55f, box.centre.z - h.z - 0.1f},
                    {box.size.x * 0.8f, 0.6f, 0.2f}, {1, 0.85f, 0.6f, 1});
            }
        }
        if (!box.solid) continue;
        Vec3 c = box.centre, s = box.size;
        if (box.colliderHeight > 0) {
            const float bottom = c.y - s.y / 2;
            s.y = box.colliderHeight;
            c.y = bottom + s.y / 2;
        }
        solids.Add(c, s);
    }
    solids.Emit(colliders, "Tarmac");
}

void BuildLamps(const WorldMap& map, const std::string& area, Batches& b, SceneObject* parent) {
    Scene& s = parent->scene();
    SceneObject* lights = nullptr;
    int n = 0;
    for (const MapLamp& l : map.lamps) {
        if (!InArea(l.area, area)) continue;
        if (!lights) {
            lights = s.CreateObject("Lights", parent);
            lights->tag = "no";  // night objects: shown by the set-up's night look
        }
        const float yaw = l.yaw * kDeg2Rad;
        const Vec3 dir{std::sin(yaw), 0, std::cos(yaw)};
        const Vec3 base{l.position.x, 0, l.position.y};
        const Vec3 head = base + dir * 2.2f + Vec3{0, 7.6f, 0};
        Mesh& metal = b.At("Metal", base.x, base.z);
        Box(metal, base + Vec3{0, 3.9f, 0}, {0.22f, 7.8f, 0.22f}, Color::White());
        Box(metal, base + dir * 1.1f + Vec3{0, 7.75f, 0},
            {std::fabs(dir.x) * 2.2f + 0.15f, 0.12f, std::fabs(dir.z) * 2.2f + 0.15f}, Color::White());
        Box(b.At("LampGlass", base.x, base.z), head + Vec3{0, -0.08f, 0}, {0.7f, 0.12f, 0.7f}, Color::White());
        SceneObject* o = s.CreateObject("Lamp" + std::to_string(n++), lights);
        o->transform.SetPosition(head + Vec3{0, -0.3f, 0});
        auto* light = o->AddComponent<Light>();
        light->type = LightType::Point;
        light->color = {1, 0.8f, 0.55f, 1};
        light->intensity = 3.4f;
        light->range = 36;
    }
}

void BuildRamps(const WorldMap& map, const std::string& area, SceneObject* parent) {
    Scene& s = parent->scene();
    int n = 0;
    for (const MapRamp& r : map.ramps) {
        if (!InArea(r.area, area)) continue;
        SceneObject* o = s.CreateObject("Ramp" + std::to_string(n++), parent);
        o->transform.SetPosition(r.position);
        o->transform.SetRotation(Quat::Euler(0, r.yaw, 0));
        auto* col = o->AddComponent<MeshCollider>();
        auto* rend = o->AddComponent<MeshRenderer>();
        rend->mesh = Wedge(r.width / 2, r.length, r.height, col->vertices, col->indices);
        rend->SetMaterial(MaterialFor("Ramp"));
        rend->castShadows = false;
        col->material = PhysicsMaterials::Find("Tarmac");
    }
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
    const float t = len2 > 0 ? mathf::Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dz) / len2) : 0;
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dz * t));
}

void BuildTerrain(const WorldMap& map, Batches& b, SceneObject* parent) {
    const MapTerrain& t = map.terrain;
    Scene& s = parent->scene();
    SceneObject* o = s.CreateObject("Terrain", parent);
    o->transform.SetPosition({t.rect.x0, 0, t.rect.z0});
    auto* col = o->AddComponent<TerrainCollider>();
    col->resolution = t.resolution;
    col->size = {t.rect.x1 - t.rect.x0, t.height, t.rect.z1 - t.rect.z0};
    col->heights = t.heights;
    col->material = PhysicsMaterials::Find("Grass");
    // Dirt tracks darken the grass where they run.
    std::vector<std::pair<Vec2, Vec2>> tracks;
    for (const MapRoad& r : map.roads)
        if (r.surface == "Dirt") tracks.push_back({map.nodes[r.a], map.nodes[r.b]});
    const int n = t.resolution, cellsPerChunk = 16;
    auto vertex = [&](int xi, int zi) {
        const float x = t.rect.x0 + (t.rect.x1 - t.rect.x0) * xi / (n - 1);
        const float z = t.rect.z0 + (t.rect.z1 - t.rect.z0) * zi / (n - 1);
        return Vec3{x, t.heights[static_cast<size_t>(zi) * n + xi] * t.height, z};
    };
    auto colour = [&](const Vec3& v) {
        float d = 1e9f;
        for (auto& [a, c] : tracks) d = std::min(d, SegmentDistance({v.x, v.z}, a, c));
        const float dirt = 1 - mathf::Clamp01((d - 4) / 6);
        const float hue = 0.85f + 0.15f * std::sin(v.x * 0.05f) * std::cos(v.z * 0.04f);
        return Color::Lerp({0.13f * hue, 0.22f * hue, 0.08f * hue, 1}, {0.36f, 0.27f, 0.16f, 1}, dirt);
    };
    for (int cz = 0; cz < n - 1; cz += cellsPerChunk)
        for (int cx = 0; cx < n - 1; cx += cellsPerChunk) {
            auto mesh = std::make_shared<Mesh>();
            const int x1 = std::min(cx + cellsPerChunk, n - 1), z1 = std::min(cz + cellsPerChunk, n - 1);
            const int w = x1 - cx + 1;
            for (int zi = cz; zi <= z1; ++zi)
                for (int xi = cx; xi <= x1; ++xi) {
                    const Vec3 v = vertex(xi, zi);
                    mesh->vertices.push_back(v);
                    mesh->colors.push_back(colour(v));
                    mesh->uvs.push_back({v.x / 20, v.z / 20});
                }
            for (int zi = 0; zi < z1 - cz; ++zi)
                for (int xi = 0; xi < x1 - cx; ++xi) {
                    // The collider's triangles: the diagonal runs from (x+1, z) to (x, z+1), so the
                    // drawn hills are the ones the wheels meet.
                    const unsigned a = zi * w + xi, bb = a + 1, c = a + w, d = c + 1;
                    for (unsigned i : {a, c, bb, bb, c, d}) mesh->indices.push_back(i);
                }
            mesh->RecalculateNormals();
            Compact(*mesh);
            mesh->drawOnly = true;
            mesh->name = "Terrain_" + std::to_string(cx) + "_" + std::to_string(cz);
            SceneObject* chunk = s.CreateObject(mesh->name, parent);
            auto* r = chunk->AddComponent<MeshRenderer>();
            r->mesh = mesh;
            r->SetMaterial(MaterialFor("Terrain"));
            r->castShadows = false;
        }
    // Trees: a trunk and a two-tier crown, merged with the terrain chunks' grid.
    SceneObject* trunks = s.CreateObject("TreeTrunks", parent);
    SolidBatches trunkSolids(300);
    for (const MapTree& tree : map.trees) {
        const Vec3 p = tree.position;
        Mesh& m = b.At("Tree", p.x, p.z, 200);
        Box(m, p + Vec3{0, tree.height * 0.2f, 0}, {0.5f, tree.height * 0.4f, 0.5f}, {0.25f, 0.17f, 0.1f, 1});
        const Color leaf{0.08f, 0.2f + 0.05f * std::sin(p.x), 0.07f, 1};
        Box(m, p + Vec3{0, tree.height * 0.55f, 0}, {tree.height * 0.45f, tree.height * 0.35f, tree.height * 0.45f}, leaf);
        Box(m, p + Vec3{0, tree.height * 0.85f, 0}, {tree.height * 0.25f, tree.height * 0.3f, tree.height * 0.25f}, leaf);
        trunkSolids.Add(p + Vec3{0, tree.height * 0.3f, 0}, {0.6f, tree.height * 0.6f, 0.6f});
    }
    trunkSolids.Emit(trunks, "Tarmac");
}

// The rects left of r once the given holes are cut out of it (axis-aligned, up to four pieces a hole).
std::vector<MapRect> CutOut(const MapRect& r, const std::vector<MapRect>& holes) {
    std::vector<MapRect> pieces{r};
    for (const MapRect& h : holes) {
        std::vector<MapRect> next;
        for (const MapRect& p : pieces) {
            const float x0 = std::max(p.x0, h.x0), x1 = std::min(p.x1, h.x1);
            const float z0 = std::max(p.z0, h.z0), z1 = std::min(p.z1, h.z1);
            if (x0 >= x1 || z0 >= z1) {
                next.push_back(p);
                continue;
            }
            if (p.z0 < z0) next.push_back({p.x0, p.z0, p.x1, z0});
            if (z1 < p.z1) next.push_back({p.x0, z1, p.x1, p.z1});
            if (p.x0 < x0) next.push_back({p.x0, z0, x0, z1});
            if (x1 < p.x1) next.push_back({x1, z0, p.x1, z1});
        }
        pieces = std::move(next);
    }
    return pieces;
}

bool InWater(const WorldMap& map, float x, float z) {
    for (const MapRect& w : map.water)
        if (w.Contains(x, z)) return true;
    return false;
}

// A plain ground over all the land inside the walls, a little below the areas' own: whichever areas
// are shown, and before one that spawns on first entry is there, the car drives on ground and the
// camera sees ground up to the walls, never a void.
constexpr float kBaseGroundY = -0.08f;
void BuildBaseGround(const WorldMap& map, Batches& b, SceneObject* colliders) {
    const float cell = 200;
    for (const MapRect& r : CutOut(map.bounds, map.water)) {
        AddBoxCollider(colliders, {(r.x0 + r.x1) / 2, kBaseGroundY - 0.5f, (r.z0 + r.z1) / 2},
                       {r.x1 - r.x0, 1, r.z1 - r.z0}, "Grass");
        for (float x = r.x0; x < r.x1; x += cell)
            for (float z = r.z0; z < r.z1; z += cell) {
                const float xb = std::min(x + cell, r.x1), zb = std::min(z + cell, r.z1), y = kBaseGroundY;
                Quad(b.At("baseGround", (x + xb) / 2, (z + zb) / 2), {x, y, z}, {x, y, zb}, {xb, y, zb}, {xb, y, z});
            }
    }
}

// The sea's surface, and along every shore a low concrete barrier standing in the water's edge, so a
// car driven at the sea stops at the quay instead of sinking into it (one that flies over still lands
// in the restart zone). Edges against the map's walls or more water need none.
void BuildSea(const WorldMap& map, Batches& b, SceneObject* colliders) {
    for (const MapRect& r : map.water)
        for (float x = r.x0; x < r.x1; x += 200)
            for (float z = r.z0; z < r.z1; z += 200) {
                const float xa = std::min(x + 200, r.x1), za = std::min(z + 200, r.z1), y = -1.2f;
                Quad(b.At("water", (x + xa) / 2, (z + za) / 2, 400), {x, y, z}, {x, y, za}, {xa, y, za}, {xa, y, z});
            }
    const float height = 1.1f, thick = 0.6f, piece = 10;
    for (const MapRect& r : map.water) {
        struct Side {
            Vec2 a, b, out;  // along the edge from a to b; out: towards the land
        };
        const Side sides[4] = {{{r.x0, r.z0}, {r.x0, r.z1}, {-1, 0}},
                               {{r.x1, r.z0}, {r.x1, r.z1}, {1, 0}},
                               {{r.x0, r.z0}, {r.x1, r.z0}, {0, -1}},
                               {{r.x0, r.z1}, {r.x1, r.z1}, {0, 1}}};
        for (const Side& sd : sides) {
            const float len = std::hypot(sd.b.x - sd.a.x, sd.b.y - sd.a.y);
            const Vec2 d{(sd.b.x - sd.a.x) / len, (sd.b.y - sd.a.y) / len};
            // Runs of the edge with land beyond them, inside the walls.
            float start = -1;
            auto close = [&](float end) {
                if (start < 0 || end - start < 0.01f) return;
                const float mid = (start + end) / 2;
                const Vec2 c{sd.a.x + d.x * mid - sd.out.x * thick / 2, sd.a.y + d.y * mid - sd.out.y * thick / 2};
                const Vec3 size = std::fabs(d.x) > 0 ? Vec3{end - start, height, thick} : Vec3{thick, height, end - start};
                AddBoxCollider(colliders, {c.x, height / 2 - 1, c.y}, size + Vec3{0, 2, 0}, "Tarmac");
                const Vec3 at{c.x, height / 2, c.y};
                Box(b.At("Wall", c.x, c.y), at, size, Color::White());
                Box(b.At("Reflector", c.x, c.y), at + Vec3{0, height / 2 - 0.2f, 0},
                    size + Vec3{0.04f, -height + 0.12f, 0.04f}, Color::White());
            };
            for (float s0 = 0; s0 < len; s0 += piece) {
                const float mid = std::min(s0 + piece / 2, len);
                const float x = sd.a.x + d.x * mid + sd.out.x, z = sd.a.y + d.y * mid + sd.out.y;
                const bool land = map.bounds.Contains(x, z) && !InWater(map, x, z);
                if (land && start < 0) start = s0;
                if (!land) close(s0), start = -1;
            }
            close(len);
        }
    }
}

}  // namespace

void WorldAreaBuilder::Configure(const ComponentData& d) { d.Read("area", area); }

void WorldAreaBuilder::Awake() {
    if (built || area.empty()) return;
    built = true;
    Build(WorldMap::Get(), area, gameObject);
}

void WorldAreaBuilder::Build(const WorldMap& map, const std::string& area, SceneObject* parent) {
    Scene& s = parent->scene();
    Batches b(area == "City" ? 150.0f : 250.0f);
    SceneObject* colliders = s.CreateObject("Colliders", parent);
    BuildGround(map, area, b, colliders);
    BuildRoads(map, area, b);
    BuildBoxes(map, area, b, colliders);
    BuildLamps(map, area, b, parent);
    BuildRamps(map, area, parent);
    if (area == "Offroad") BuildTerrain(map, b, parent);
    // Road surfaces of the grid take their lamps per 100 m chunk: re-chunk the lit flat surfaces finer.
    b.Emit(parent, area);
}

void WorldAreaBuilder::BuildEdges(const WorldMap& map, SceneObject* parent) {
    Scene& s = parent->scene();
    Batches b(400);
    const MapRect r = map.bounds;
    SceneObject* colliders = s.CreateObject("EdgeColliders", parent);
    const float h = 6, t = 2;
    struct Side {
        Vec3 c, size;
    };
    const float w = r.x1 - r.x0 + 2 * t, d = r.z1 - r.z0 + 2 * t;
    const Side sides[4] = {{{(r.x0 + r.x1) / 2, h / 2, r.z0 - t / 2}, {w, h, t}},
                           {{(r.x0 + r.x1) / 2, h / 2, r.z1 + t / 2}, {w, h, t}},
                           {{r.x0 - t / 2, h / 2, (r.z0 + r.z1) / 2}, {t, h, d}},
                           {{r.x1 + t / 2, h / 2, (r.z0 + r.z1) / 2}, {t, h, d}}};
    for (const Side& side : sides) {
        // A wall reaching down into the water too, so nothing slips under it.
        AddBoxCollider(colliders, side.c + Vec3{0, -6, 0}, side.size + Vec3{0, 12, 0}, "Tarmac");
        const bool alongX = side.size.x > side.size.z;
        const float len = alongX ? side.size.x : side.size.z;
        for (float s0 = -len / 2; s0 < len / 2; s0 += 100) {
            const float piece = std::min(100.0f, len / 2 - s0), mid = s0 + piece / 2;
            const Vec3 c = side.c + (alongX ? Vec3{mid, 0, 0} : Vec3{0, 0, mid});
            const Vec3 sz = alongX ? Vec3{piece, h, t} : Vec3{t, h, piece};
            Box(b.At("Wall", c.x, c.z), c, sz, Color::White());
            Box(b.At("Reflector", c.x, c.z), c + Vec3{0, h / 2 - 0.6f, 0}, sz + Vec3{0.05f, -h + 0.25f, 0.05f},
                Color::White());
        }
    }
    // Under the water: a floor deep enough that a car sinks into the restart zone, and the quay walls.
    for (const MapRect& wr : map.water)
        AddBoxCollider(colliders, {(wr.x0 + wr.x1) / 2, -8.5f, (wr.z0 + wr.z1) / 2}, {wr.x1 - wr.x0, 1, wr.z1 - wr.z0},
                       "Sand");
    BuildBaseGround(map, b, colliders);
    BuildSea(map, b, colliders);
    b.Emit(parent, "Edge");
}

}  // namespace nl
