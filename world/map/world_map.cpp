/*
 * Turns the world map's JSON into WorldMap structures and answers position queries on the result.
 * Parse and Get both go through Checked, which has FromJson validate and copy the fields and then
 * builds the node-to-road lists from the finished roads. Get does this on first use and keeps the
 * map for later calls, while Parse returns a new map each time. The queries index nodes, roads and
 * height samples without checks of their own, so they depend on the limits enforced during
 * loading.
 */
#include "world/map/world_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/config_file.h"
#include "engine/json_types.h"
#include "engine/resources.h"

namespace nl {

namespace {

// Used for loading, for forgetting the parsed data and, with ".json" added, for the name shown in
// errors.
constexpr const char* kMapPath = "Freeroam/Map";

// What a map may hold. Coordinates and sizes keep every loop of the area builders finite and every
// tile index an int (a 20 km map at the finest tile is some hundred thousand tiles); the counts keep a
// hostile file from asking for gigabytes. The real map is 3.2 km across with a few thousand boxes.
constexpr float kMaxCoordinate = 10000;  // metres from the origin, x, y and z
// Also bounds the terrain's height factor, in both signs.
constexpr float kMaxSize = 2000;         // metres: a box, a ramp, a road's width, a tree
constexpr int kMaxTerrainResolution = 2049;
constexpr double kMaxGroundArea = 400e6;  // square metres of ground rects, overlays counted again

struct ListLimit {
    const char* field;
    std::size_t most;
};
// Each list named here must be present in the map and be an array, though it may be empty.
constexpr ListLimit kListLimits[] = {{"nodes", 100000}, {"roads", 100000}, {"ground", 10000},
                                     {"water", 10000},  {"boxes", 500000}, {"ramps", 10000},
                                     {"lamps", 100000}, {"trees", 100000}, {"route", 10000}};

std::string Coordinates() {
    return "each a number from -" + std::to_string(int(kMaxCoordinate)) + " to " +
           std::to_string(int(kMaxCoordinate));
}

// The n numbers of an array in field, each a coordinate; a wrong one fails naming the field.
template <std::size_t N>
std::array<float, N> Numbers(const ComponentData& d, const char* field, const char* form) {
    if (!d.Has(field)) d.Missing(field);
    const nlohmann::json& v = d.json().at(field);
    std::array<float, N> out{};
    bool ok = v.is_array() && v.size() == N;
    // Stops at the first bad entry. The <= test is false for NaN, so a NaN is refused along with
    // values out of range.
    for (std::size_t k = 0; ok && k < N; ++k)
        ok = ContentNumber(v[k], out[k]) && std::fabs(out[k]) <= kMaxCoordinate;
    if (!ok) d.Fail(field, std::string(form) + ", " + Coordinates());
    return out;
}

Vec2 Point2(const ComponentData& d, const char* field) {
    const auto p = Numbers<2>(d, field, "[x, z]");
    return {p[0], p[1]};
}

Vec3 Point3(const ComponentData& d, const char* field) {
    const auto p = Numbers<3>(d, field, "[x, y, z]");
    return {p[0], p[1], p[2]};
}

MapRect Rect(const ComponentData& d, const char* field) {
    const auto r = Numbers<4>(d, field, "[x0, z0, x1, z1]");
    // Strict comparison refuses rects of zero width or depth as well as swapped corners. HeightAt
    // divides by both extents of the terrain rect and relies on this.
    if (!(r[0] < r[2] && r[1] < r[3])) d.Fail(field, "[x0, z0, x1, z1] with x0 < x1 and z0 < z1");
    return {r[0], r[1], r[2], r[3]};
}

std::string Text(const ComponentData& d, const char* field) {
    std::string out;
    d.Require(field, out);
    return out;
}

// The fallback is what out holds before the read, so it stands when the field gives no value.
// Callers that insist on the field test Has first.
float Size(const ComponentData& d, const char* field, float fallback, float min = 0) {
    float out = fallback;
    d.Read(field, out, min, kMaxSize);
    return out;
}

float Yaw(const ComponentData& d, const char* field, bool required) {
    float out = 0;
    if (required)
        d.Require(field, out, -3600.0f, 3600.0f);
    else
        d.Read(field, out, -3600.0f, 3600.0f);
    return out;
}

// The entries of a list of arrays (water rects, the route, the nodes), each as a one-field object so that
// errors name the list and the entry as for the others.
template <class T, class F>
std::vector<T> Arrays(const ComponentData& d, const char* field, F read) {
    if (!d.Has(field)) d.Missing(field);
    const nlohmann::json& list = d.json().at(field);
    if (!list.is_array()) d.Fail(field, "an array");
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The wrapper lives for one pass of the loop, so read must return a value that keeps no
        // reference into it.
        const nlohmann::json one = {{"value", list[i]}};
        out.push_back(
            read(ComponentData(one, d.where() + " \"" + field + "\" entry " + std::to_string(i), nullptr)));
    }
    return out;
}

// Runs before any list is converted, so an oversized one is refused before memory is reserved for
// its entries.
void CheckCounts(const ComponentData& d) {
    for (const ListLimit& l : kListLimits) {
        if (!d.Has(l.field)) d.Missing(l.field);
        const nlohmann::json& v = d.json().at(l.field);
        if (!v.is_array()) d.Fail(l.field, "an array");
        if (v.size() > l.most)
            throw ContentError(d.where() + ": \"" + l.field + "\" holds " + std::to_string(v.size()) +
                               " entries, more than the " + std::to_string(l.most) + " a map may hold");
    }
}

// Fills everything except nodeRoads, which Checked adds. The nodes must be read before the roads,
// whose ends are checked against the node count.
WorldMap FromJson(const ComponentData& d) {
    if (!d.json().is_object()) throw ContentError(d.where() + ": the map must be a JSON object");
    CheckCounts(d);
    WorldMap m;
    m.bounds = Rect(d, "bounds");
    const ComponentData spawn = ConfigObject(d, "spawn");
    m.spawnPosition = Point3(spawn, "position");
    m.spawnYaw = Yaw(spawn, "yaw", false);
    const ComponentData areas = ConfigObject(d, "areas");
    if (areas.json().size() > 64) d.Fail("areas", "an object of at most 64 named rects");
    for (const auto& [name, r] : areas.json().items()) m.areas[name] = Rect(areas, name.c_str());
    m.nodes = Arrays<Vec2>(d, "nodes", [](const ComponentData& e) { return Point2(e, "value"); });
    // With three nodes this is 2, so a road's ends may be 0 to 2. With no nodes it is -1, which is
    // accepted as long as there are no roads either.
    const int lastNode = static_cast<int>(m.nodes.size()) - 1;
    for (const ComponentData& r : ConfigEntries(d, "roads")) {
        MapRoad road;
        if (lastNode < 1) throw ContentError(d.where() + ": \"roads\" need at least two nodes");
        r.Require("a", road.a, 0, lastNode);
        r.Require("b", road.b, 0, lastNode);
        // Equal indices are refused, but two different nodes may still share a position.
        // NearestRoad handles that case itself.
        if (road.a == road.b) r.Fail("b", "another node than \"a\"");
        if (!r.Has("width")) r.Missing("width");
        road.width = Size(r, "width", 0, 0.1f);
        road.area = Text(r, "area");
        road.surface = "Tarmac";
        r.Read("surface", road.surface);
        r.Read("speed", road.speed, 0.0f, 1000.0f);
        r.Read("traffic", road.traffic);
        m.roads.push_back(road);
    }
    for (const ComponentData& g : ConfigEntries(d, "ground"))
        m.ground.push_back({Rect(g, "rect"), Text(g, "area"), Text(g, "kind")});
    // The builders lay ground in 50 m cells: the area it covers, not only its corners, is bounded.
    double groundArea = 0;
    // Overlapping rects add up. One rect from -10000 to 10000 on both axes is 20000 x 20000 =
    // 400e6 square metres, exactly the limit and still accepted; any further rect fails.
    for (const MapGround& g : m.ground) groundArea += double(g.rect.x1 - g.rect.x0) * (g.rect.z1 - g.rect.z0);
    if (groundArea > kMaxGroundArea)
        throw ContentError(d.where() + ": \"ground\" covers " + std::to_string(int64_t(groundArea / 1e6)) +
                           " square km, more than the " + std::to_string(int64_t(kMaxGroundArea / 1e6)) +
                           " a map may hold");
    m.water = Arrays<MapRect>(d, "water", [](const ComponentData& e) { return Rect(e, "value"); });
    for (const ComponentData& b : ConfigEntries(d, "boxes")) {
        MapBox box;
        box.area = Text(b, "area");
        box.kind = Text(b, "kind");
        box.centre = Point3(b, "c");
        const auto size = Numbers<3>(b, "s", "[x, y, z]");
        // Numbers has only applied the wider coordinate range, negatives included, so sizes are
        // narrowed here. Zero is allowed.
        for (float v : size)
            if (!(v >= 0 && v <= kMaxSize))
                b.Fail("s", "[x, y, z] of sizes from 0 to " + std::to_string(int(kMaxSize)));
        box.size = {size[0], size[1], size[2]};
        b.Read("color", box.color);
        b.Read("solid", box.solid);
        box.colliderHeight = Size(b, "ch", 0);
        m.boxes.push_back(box);
    }
    for (const ComponentData& r : ConfigEntries(d, "ramps")) {
        MapRamp ramp;
        ramp.area = Text(r, "area");
        ramp.position = Point3(r, "p");
        ramp.yaw = Yaw(r, "yaw", true);
        // Each pair holds a pointer into ramp, so the loop writes straight to the member that
        // matches the field name.
        for (auto [field, out] :
             {std::pair{"length", &ramp.length}, {"width", &ramp.width}, {"height", &ramp.height}}) {
            if (!r.Has(field)) r.Missing(field);
            *out = Size(r, field, *out, 0.01f);
        }
        m.ramps.push_back(ramp);
    }
    for (const ComponentData& l : ConfigEntries(d, "lamps"))
        m.lamps.push_back({Text(l, "area"), Point2(l, "p"), Yaw(l, "yaw", true)});
    for (const ComponentData& t : ConfigEntries(d, "trees")) {
        if (!t.Has("h")) t.Missing("h");
        m.trees.push_back({Point3(t, "p"), Size(t, "h", 8)});
    }
    const ComponentData t = ConfigObject(d, "terrain");
    m.terrain.rect = Rect(t, "rect");
    t.Require("resolution", m.terrain.resolution, 2, kMaxTerrainResolution);
    t.Require("height", m.terrain.height, -kMaxSize, kMaxSize);
    t.Require("heights", m.terrain.heights);
    // Widened before multiplying. HeightAt indexes the samples unchecked, so the count must match
    // exactly: resolution 5 needs 25 numbers.
    const std::size_t n = static_cast<std::size_t>(m.terrain.resolution) * m.terrain.resolution;
    if (m.terrain.heights.size() != n)
        t.Fail("heights", std::to_string(n) + " numbers (resolution x resolution), not " +
                              std::to_string(m.terrain.heights.size()));
    m.route = Arrays<Vec2>(d, "route", [](const ComponentData& e) { return Point2(e, "value"); });
    return m;
}

WorldMap Checked(const nlohmann::json& j, const std::string& where);

}  // namespace

// Finds the grid cell under the point and interpolates on one of its two triangles. Outside the
// rect the ground is 0. With x from 0 to 100 and resolution 5, x = 30 gives fx = 1.2: cell 1, a
// fifth of the way across.
float MapTerrain::HeightAt(float x, float z) const {
    if (resolution < 2 || !rect.Contains(x, z)) return 0;
    const float fx = (x - rect.x0) / (rect.x1 - rect.x0) * (resolution - 1);
    const float fz = (z - rect.z0) / (rect.z1 - rect.z0) * (resolution - 1);
    // When fx reaches resolution - 1, the clamp picks the last cell with tx = 1, so reading xi + 1
    // stays inside the row.
    const int xi = std::min(static_cast<int>(fx), resolution - 2), zi = std::min(static_cast<int>(fz), resolution - 2);
    const float tx = fx - xi, tz = fz - zi;
    // Samples are stored row by row, x running fastest and z choosing the row.
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b) * resolution + a]; };
    // On the collider's (and the drawn mesh's) triangles, split from (x+1, z) to (x, z+1).
    if (tx + tz <= 1)
        return (h(xi, zi) + tx * (h(xi + 1, zi) - h(xi, zi)) + tz * (h(xi, zi + 1) - h(xi, zi))) * height;
    // The far triangle is measured back from corner (x+1, z+1). If that corner is 4 and the others
    // 0, tx = tz = 0.75 gives 4 - 1 - 1 = 2 before scaling by height. Both formulas agree on the
    // diagonal, so there is no step between them.
    return (h(xi + 1, zi + 1) + (1 - tx) * (h(xi, zi + 1) - h(xi + 1, zi + 1)) +
            (1 - tz) * (h(xi + 1, zi) - h(xi + 1, zi + 1))) *
           height;
}

namespace {
WorldMap Checked(const nlohmann::json& j, const std::string& where) {
    WorldMap m = FromJson(ComponentData(j, where, nullptr));
    // Every node gets a list, empty if no road touches it, so nodeRoads can be indexed like nodes.
    m.nodeRoads.assign(m.nodes.size(), {});
    for (int i = 0; i < static_cast<int>(m.roads.size()); ++i) {
        // A road is entered under both ends. Since a and b differ, no node lists the same road
        // twice.
        m.nodeRoads[m.roads[i].a].push_back(i);
        m.nodeRoads[m.roads[i].b].push_back(i);
    }
    return m;
}
}  // namespace

WorldMap WorldMap::Parse(const std::string& text, const std::string& where) {
    return Checked(ParseContent(text, where), where);
}

// If loading throws, map stays null and the next call tries again.
const WorldMap& WorldMap::Get() {
    static std::unique_ptr<WorldMap> map;
    if (!map) {
        // t must not be used once Forget has run, so the conversion has to be complete before that
        // call.
        const Template& t = Resources::Load(kMapPath);
        map = std::make_unique<WorldMap>(Checked(t.data, Resources::ContentRoot() + "/" + kMapPath + ".json"));
        // The map is kept as its own structures; the parsed file (several MB of values) is not needed.
        Resources::Forget(kMapPath);
    }
    return *map;
}

// A node's second coordinate, y in the Vec2, is world z. The index must be valid, as it is not
// checked.
Vec3 WorldMap::NodePosition(int i) const {
    const Vec2 n = nodes[i];
    return {n.x, GroundHeight(n.x, n.y), n.y};
}

float WorldMap::GroundHeight(float x, float z) const { return terrain.HeightAt(x, z); }

// Where areas overlap, the first match in the container's order wins. A point in none gives an
// empty string.
std::string WorldMap::AreaAt(float x, float z) const {
    for (const auto& [name, r] : areas)
        if (r.Contains(x, z)) return name;
    return "";
}

// Scans all roads, projecting p onto each centre line in plan view; p's height is ignored. The
// direction runs from node a to node b, and on a tie the earlier road is kept. If no road
// qualifies, the distance stays infinite, which callers should test before using the other fields.
RoadPoint WorldMap::NearestRoad(const Vec3& p) const {
    RoadPoint best;
    best.distance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(roads.size()); ++i) {
        const Vec2 a = nodes[roads[i].a], b = nodes[roads[i].b];
        const float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
        // Two nodes at the same position give no direction, and the projection below would divide
        // by zero.
        if (len2 <= 0) continue;
        // Clamping keeps the point between the end nodes. For a road from (0, 0) to (10, 0), p at
        // x = 14, z = 3 gives 1.4, clamped to 1, so the nearest point is the end (10, 0) at
        // distance 5.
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
