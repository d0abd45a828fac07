/*
 * Turns the free-roam map's JSON into a WorldMap and answers questions about places on it. Parse
 * (from text) and Get (from the resources) both go through Checked, which runs FromJson and then
 * builds nodeRoads, so callers receive a whole map or a ContentError naming the source. Get keeps
 * one map for the process. Node and road positions take their height from MapTerrain::HeightAt
 * through GroundHeight.
 */
#include "world/map/world_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/json_types.h"
#include "engine/resources.h"

namespace nl {

namespace {

constexpr const char* kMapPath = "Freeroam/Map";

MapRect Rect(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) throw nlohmann::json::type_error::create(302, "expected [x0, z0, x1, z1]", &j);
    MapRect r{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    // HeightAt divides by the side lengths, so a rect with a zero or swapped side must not get
    // past here.
    if (!(r.x0 < r.x1 && r.z0 < r.z1)) throw nlohmann::json::other_error::create(501, "an empty rect", &j);
    return r;
}

// at() throws on a missing key and value() falls back to a default, so each section read with at()
// must be present, even if empty. Nodes are read before roads because the roads' indices are
// checked against them.
WorldMap FromJson(const nlohmann::json& j) {
    WorldMap m;
    m.bounds = Rect(j.at("bounds"));
    m.spawnPosition = j.at("spawn").at("position").get<Vec3>();
    m.spawnYaw = j.at("spawn").value("yaw", 0.0f);
    for (auto& [name, r] : j.at("areas").items()) m.areas[name] = Rect(r);
    for (auto& n : j.at("nodes")) m.nodes.push_back(n.get<Vec2>());
    for (auto& r : j.at("roads")) {
        MapRoad road;
        road.a = r.at("a").get<int>();
        road.b = r.at("b").get<int>();
        // Later code indexes nodes with a and b unchecked. With 5 nodes, only 0 to 4 pass, and a
        // road from a node to itself is refused.
        if (road.a < 0 || road.b < 0 || road.a >= static_cast<int>(m.nodes.size()) ||
            road.b >= static_cast<int>(m.nodes.size()) || road.a == road.b)
            throw nlohmann::json::out_of_range::create(401, "a road's node is out of range", &r);
        road.width = r.at("width").get<float>();
        road.area = r.at("area").get<std::string>();
        road.surface = r.value("surface", std::string("Tarmac"));
        road.speed = r.value("speed", 50.0f);
        road.traffic = r.value("traffic", true);
        m.roads.push_back(road);
    }
    for (auto& g : j.at("ground")) m.ground.push_back({Rect(g.at("rect")), g.at("area"), g.at("kind")});
    for (auto& w : j.at("water")) m.water.push_back(Rect(w));
    for (auto& b : j.at("boxes")) {
        MapBox box;
        box.area = b.at("area").get<std::string>();
        box.kind = b.at("kind").get<std::string>();
        box.centre = b.at("c").get<Vec3>();
        box.size = b.at("s").get<Vec3>();
        if (b.contains("color")) box.color = b["color"].get<Color>();
        box.solid = b.value("solid", true);
        box.colliderHeight = b.value("ch", 0.0f);
        m.boxes.push_back(box);
    }
    for (auto& r : j.at("ramps"))
        m.ramps.push_back({r.at("area"), r.at("p").get<Vec3>(), r.at("yaw").get<float>(), r.at("length").get<float>(),
                           r.at("width").get<float>(), r.at("height").get<float>()});
    for (auto& l : j.at("lamps")) m.lamps.push_back({l.at("area"), l.at("p").get<Vec2>(), l.at("yaw").get<float>()});
    for (auto& t : j.at("trees")) m.trees.push_back({t.at("p").get<Vec3>(), t.at("h").get<float>()});
    const auto& t = j.at("terrain");
    m.terrain.rect = Rect(t.at("rect"));
    m.terrain.resolution = t.at("resolution").get<int>();
    m.terrain.height = t.at("height").get<float>();
    m.terrain.heights = t.at("heights").get<std::vector<float>>();
    // HeightAt needs at least one cell and reads the heights without bounds checks. A resolution
    // of 3 must come with exactly 9 heights.
    if (m.terrain.resolution < 2 ||
        m.terrain.heights.size() != static_cast<size_t>(m.terrain.resolution) * m.terrain.resolution)
        throw nlohmann::json::other_error::create(501, "the terrain's heights do not match its resolution", &t);
    for (auto& p : j.at("route")) m.route.push_back(p.get<Vec2>());
    return m;
}

WorldMap Checked(const nlohmann::json& j, const std::string& where);

}  // namespace

// Finds the grid cell under the point, then interpolates on one of its two triangles. On a rect
// from x 0 to 100 with resolution 5, x = 30 gives fx = 1.2: cell 1, tx = 0.2.
float MapTerrain::HeightAt(float x, float z) const {
    if (resolution < 2 || !rect.Contains(x, z)) return 0;
    const float fx = (x - rect.x0) / (rect.x1 - rect.x0) * (resolution - 1);
    const float fz = (z - rect.z0) / (rect.z1 - rect.z0) * (resolution - 1);
    // On the far edge fx equals resolution - 1, and cell fx + 1 would not exist. The min keeps the
    // last cell and lets tx become 1.
    const int xi = std::min(static_cast<int>(fx), resolution - 2), zi = std::min(static_cast<int>(fz), resolution - 2);
    const float tx = fx - xi, tz = fz - zi;
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b) * resolution + a]; };
    // On the collider's (and the drawn mesh's) triangles, split from (x+1, z) to (x, z+1).
    if (tx + tz <= 1)
        return (h(xi, zi) + tx * (h(xi + 1, zi) - h(xi, zi)) + tz * (h(xi, zi + 1) - h(xi, zi))) * height;
    // The far triangle is measured back from its (x+1, z+1) corner. On the diagonal both formulas
    // agree, so the ground has no step there.
    return (h(xi + 1, zi + 1) + (1 - tx) * (h(xi, zi + 1) - h(xi + 1, zi + 1)) +
            (1 - tz) * (h(xi + 1, zi) - h(xi + 1, zi + 1))) *
           height;
}

namespace {
WorldMap Checked(const nlohmann::json& j, const std::string& where) {
    try {
        WorldMap m = FromJson(j);
        // One list per node, so RoadsAt gives an empty list for a node without roads.
        m.nodeRoads.assign(m.nodes.size(), {});
        for (int i = 0; i < static_cast<int>(m.roads.size()); ++i) {
            m.nodeRoads[m.roads[i].a].push_back(i);
            m.nodeRoads[m.roads[i].b].push_back(i);
        }
        return m;
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(where + ": broken map data: " + e.what());
    }
}
}  // namespace

WorldMap WorldMap::Parse(const std::string& text, const std::string& where) {
    nlohmann::json j;
    try {
        // Only syntax errors surface here; missing or wrong fields are reported by Checked.
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(where + ": broken map data: " + e.what());
    }
    return Checked(j, where);
}

const WorldMap& WorldMap::Get() {
    static std::unique_ptr<WorldMap> map;
    if (!map) {
        const Template& t = Resources::Load(kMapPath);
        // The pointer is set only once Checked succeeds, so after an error the next call tries
        // again. The conversion must finish before Forget, as it reads t.
        map = std::make_unique<WorldMap>(Checked(t.data, Resources::ContentRoot() + "/" + kMapPath + ".json"));
        // The map is kept as its own structures; the parsed file (several MB of values) is not needed.
        Resources::Forget(kMapPath);
    }
    return *map;
}

// A node's Vec2 holds x and z, so n.y is the world's z. The index is not checked.
Vec3 WorldMap::NodePosition(int i) const {
    const Vec2 n = nodes[i];
    return {n.x, GroundHeight(n.x, n.y), n.y};
}

float WorldMap::GroundHeight(float x, float z) const { return terrain.HeightAt(x, z); }

std::string WorldMap::AreaAt(float x, float z) const {
    // The map is walked in name order and rects include their edges, so on a shared border the
    // alphabetically first area wins.
    for (const auto& [name, r] : areas)
        if (r.Contains(x, z)) return name;
    return "";
}

// Projects p onto each road's segment, ignoring height, and keeps the closest. With no usable road
// the result has road -1 and an infinite distance.
RoadPoint WorldMap::NearestRoad(const Vec3& p) const {
    RoadPoint best;
    best.distance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(roads.size()); ++i) {
        const Vec2 a = nodes[roads[i].a], b = nodes[roads[i].b];
        const float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
        // Two nodes at the same place give no direction and would divide by zero below.
        if (len2 <= 0) continue;
        // Clamping keeps the point on the road. For a road from (0, 0) to (100, 0) and p at (130,
        // 40), t is 1.3, cut to 1, and the distance is 50.
        const float t = mathf::Clamp01(((p.x - a.x) * dx + (p.z - a.y) * dz) / len2);
        const float x = a.x + dx * t, z = a.y + dz * t;
        const float d = std::hypot(p.x - x, p.z - z);
        if (d < best.distance) {
            const float len = std::sqrt(len2);
            best = {{x, GroundHeight(x, z), z}, {dx / len, 0, dz / len}, i, d};
        }
    }
    return best;
}

}  // namespace nl
