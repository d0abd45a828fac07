/*
 * Builds triangle meshes from shape parameters or JSON and joins them into larger ones. FromJson
 * is the way in for content: it resolves a path text through a shared cache, or hands an object to
 * a shape builder, to FromArrays, or back to itself for each part of a compound, which Append then
 * merges. Normals and uvs run parallel to the vertices, colours are optional, and triangles wind
 * so that their cross product faces outward. The shape builders and FromArrays set version to 1,
 * and RecalculateNormals and Append raise it.
 */
#include "engine/render/mesh.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/json_types.h"
#include "engine/resources.h"

namespace nl {

namespace {

// Triangles wind so that Cross(b - a, c - a) points out of the surface.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners are pushed, so it is the index of a. Each quad gets four vertices
    // of its own, which lets neighbouring faces keep different normals at a shared corner.
    unsigned base = static_cast<unsigned>(m.vertices.size());
    for (const Vec3& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // a b c d run around the face; pick the order whose cross product agrees with n.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) >= 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Keyed by the path as the content wrote it, so "Props/a" and "Meshes/Props/a" are two entries
// even when both lead to the same file.
std::map<std::string, std::shared_ptr<Mesh>>& FileCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

}  // namespace

// Scans every vertex on each call; nothing is cached while the arrays are present. Once they are
// released the stored corner is returned, and a mesh that never had vertices gives the zero
// vector.
Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return released_ ? releasedMin_ : Vec3{};
    Vec3 r = vertices[0];
    for (auto& v : vertices) r = {std::min(r.x, v.x), std::min(r.y, v.y), std::min(r.z, v.z)};
    return r;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return released_ ? releasedMax_ : Vec3{};
    Vec3 r = vertices[0];
    for (auto& v : vertices) r = {std::max(r.x, v.x), std::max(r.y, v.y), std::max(r.z, v.z)};
    return r;
}

unsigned Mesh::indexCount() const {
    return indices.empty() && released_ ? releasedIndices_ : static_cast<unsigned>(indices.size());
}

// Frees the arrays of a draw-only mesh while boundsMin, boundsMax and indexCount keep answering as
// before. A second call returns early because the vertices are gone, so the stored values are not
// overwritten with empty ones. subMeshes stay, as their ranges are still valid against the kept
// index count.
void Mesh::ReleaseArrays() {
    if (!drawOnly || vertices.empty()) return;
    // The bounds and the index count are read from the live arrays, so they must be taken before
    // the swaps below.
    releasedMin_ = boundsMin();
    releasedMax_ = boundsMax();
    releasedIndices_ = static_cast<unsigned>(indices.size());
    released_ = true;
    // swap with empty vectors: clear() would keep the capacity.
    std::vector<Vec3>().swap(vertices);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
    std::vector<Color>().swap(colors);
    std::vector<unsigned>().swap(indices);
}

// Sums the face normals at every vertex and then normalises. Vertices shared by triangles come out
// smooth, while faces with their own vertices stay flat. Existing normals are thrown away.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        unsigned a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index outside the vertices is skipped whole, so it adds nothing to
        // its valid corners either.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted: bigger faces count more.
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n, normals[b] += n, normals[c] += n;
    }
    for (auto& n : normals) {
        // A vertex used by no triangle, or only by ones of zero area, has a zero sum and gets Up
        // instead of a zero normal.
        Vec3 u = n.Normalized();
        n = u.SqrMagnitude() > 0 ? u : Vec3::Up();
    }
    ++version;
}

// Copies o into this mesh, scaled first, then rotated, then moved. Its triangles either become
// sub-meshes of their own or join the last existing one.
void Mesh::Append(const Mesh& o, const Vec3& offset, const Quat& rotation, const Vec3& scale,
                  bool asSubMesh) {
    const unsigned base = static_cast<unsigned>(vertices.size());
    const unsigned firstIndex = static_cast<unsigned>(indices.size());
    const bool wantColors = !colors.empty() || !o.colors.empty();
    // If only one side has colours, the other is filled with white. Adding a coloured part to 24
    // uncoloured vertices first creates 24 white entries, so the part's colours start at index 24.
    if (wantColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::White());
    // Short arrays are padded up to the current vertex count before anything is added. Otherwise
    // the entries pushed below would land on the wrong vertices.
    normals.resize(vertices.size(), Vec3::Up());
    uvs.resize(vertices.size(), Vec2{});
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        vertices.push_back(offset + rotation * Vec3::Scale(o.vertices[i], scale));
        Vec3 n = i < o.normals.size() ? o.normals[i] : Vec3::Up();
        // Normals scale by the inverse so squashed shapes keep their shading.
        n = {n.x / (scale.x != 0 ? scale.x : 1), n.y / (scale.y != 0 ? scale.y : 1),
             n.z / (scale.z != 0 ? scale.z : 1)};
        // Normalised after the division by scale, which changes the length. A zero scale on an
        // axis was divided as 1 to avoid infinities.
        normals.push_back((rotation * n).Normalized());
        uvs.push_back(i < o.uvs.size() ? o.uvs[i] : Vec2{});
        if (wantColors) colors.push_back(i < o.colors.size() ? o.colors[i] : Color::White());
    }
    // A mirroring scale flips the winding; swap two corners to keep faces outward.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        // Indices of o count from its own first vertex, so they shift by the vertices already
        // here: index 3 becomes 27 when 24 came before.
        unsigned a = o.indices[i] + base, b = o.indices[i + 1] + base, c = o.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    const unsigned added = static_cast<unsigned>(indices.size()) - firstIndex;
    if (asSubMesh) {
        // Triangles added earlier without a sub-mesh get one of their own first, or the list would
        // not cover them. With 36 indices present and 6 added, the result is {0, 36} and {36, 6}.
        if (subMeshes.empty() && firstIndex > 0) subMeshes.push_back({0, firstIndex});
        if (o.subMeshes.empty()) {
            subMeshes.push_back({firstIndex, added});
        } else {
            // The ranges of o keep their split and move past the existing indices: {6, 12} becomes
            // {42, 12} when 36 came before.
            for (auto& s : o.subMeshes) subMeshes.push_back({firstIndex + s.first, s.count});
        }
    } else if (!subMeshes.empty()) {
        // The last sub-mesh grows to the new end so that the ranges still cover the added
        // triangles. With {36, 6} last and 12 more indices, the count becomes 54 - 36 = 18.
        subMeshes.back().count = static_cast<unsigned>(indices.size()) - subMeshes.back().first;
    }
    ++version;
}

// Six separate quads, 24 vertices and 36 indices, centred on the origin. AddQuad settles the
// winding from the normal, so the corners only have to run around the face in either direction.
std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    Vec3 h = size * 0.5f;
    // Maps a corner given as -1 or 1 per axis to half the size on that axis.
    auto P = [&](float x, float y, float z) { return Vec3{x * h.x, y * h.y, z * h.z}; };
    AddQuad(*m, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), Vec3::Right());
    AddQuad(*m, P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), Vec3::Left());
    AddQuad(*m, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), Vec3::Up());
    AddQuad(*m, P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), Vec3::Down());
    AddQuad(*m, P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1), Vec3::Forward());
    AddQuad(*m, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), Vec3::Back());
    m->version = 1;
    return m;
}

// A grid of rings from the top pole to the bottom one. The column at s == segments repeats the
// positions of column 0 with u = 1, so the texture does not run backwards across the seam. With 16
// segments there are 8 rings of cells and 9 * 17 = 153 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "sphere";
    segments = std::max(segments, 3);
    // At least two, so that there is a ring between the poles: 3 segments would halve to 1 and
    // leave only the pole rows, with no volume.
    const int rings = std::max(segments / 2, 2);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = v * kPi;  // from the top
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float th = u * 2 * kPi;
            Vec3 n{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({u, 1 - v});
        }
    }
    const unsigned row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The four corners of one cell: b is the next column, c the next ring down. With 16
            // segments, row is 17, so the cell at r = 1, s = 2 has a = 19, b = 20, c = 36, d = 37.
            unsigned a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // a is above c; +s runs towards +x at the front, so (a, b, d) faces out.
            m->indices.insert(m->indices.end(), {a, d, b, a, c, d});
        }
    // Check one face and flip all if the guess of the winding above is the wrong way round.
    Vec3 n = Vec3::Cross(m->vertices[m->indices[4]] - m->vertices[m->indices[3]],
                         m->vertices[m->indices[5]] - m->vertices[m->indices[3]]);
    // The second triangle is tested because in the first one a and b both lie on the top pole,
    // which gives a zero cross product and no answer. The sum of the corners points away from the
    // centre, as the sphere sits on the origin. All triangles share one winding, so one test
    // decides for the whole mesh.
    if (Vec3::Dot(n, m->vertices[m->indices[3]] + m->vertices[m->indices[4]] + m->vertices[m->indices[5]]) <
        0)
        for (size_t i = 0; i < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
    m->version = 1;
    return m;
}

// The axis runs along x, with the width centred on the origin. Tread and caps have separate
// vertices, since the tread's normals point away from the axis and the caps' along it. With 24
// segments that is 96 tread vertices and 2 * 26 for the caps.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float width, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    segments = std::max(segments, 3);
    const float hx = width * 0.5f;
    auto ring = [&](int s) {
        float a = 2 * kPi * s / segments;
        // A unit direction across the axis, starting at +y and turning towards +z: a quarter turn
        // gives (0, 0, 1).
        return Vec3{0, std::cos(a), std::sin(a)};
    };
    for (int s = 0; s < segments; ++s) {
        // Neighbouring quads repeat their shared edge, but both copies carry the same direction as
        // normal, so the shading stays smooth across it.
        Vec3 d0 = ring(s), d1 = ring(s + 1);
        // Tread: one quad per segment with smooth normals.
        unsigned base = static_cast<unsigned>(m->vertices.size());
        for (auto [p, n, uv] :
             {std::tuple{Vec3{-hx, 0, 0} + d0 * radius, d0, Vec2{0, float(s) / segments}},
              std::tuple{Vec3{hx, 0, 0} + d0 * radius, d0, Vec2{1, float(s) / segments}},
              std::tuple{Vec3{hx, 0, 0} + d1 * radius, d1, Vec2{1, float(s + 1) / segments}},
              std::tuple{Vec3{-hx, 0, 0} + d1 * radius, d1, Vec2{0, float(s + 1) / segments}}}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uvs.push_back(uv);
        }
        Vec3 fn =
            Vec3::Cross(m->vertices[base + 1] - m->vertices[base], m->vertices[base + 2] - m->vertices[base]);
        // d0 + d1 points outward through the middle of the segment, so it serves as the reference
        // for choosing the winding.
        if (Vec3::Dot(fn, d0 + d1) >= 0)
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    // Caps as fans around a centre vertex.
    for (float side : {-1.0f, 1.0f}) {
        // Each cap is one centre vertex followed by segments + 1 rim vertices. The last rim vertex
        // repeats the first, so a + 1 below needs no wrap-around.
        unsigned centre = static_cast<unsigned>(m->vertices.size());
        Vec3 n{side, 0, 0};
        m->vertices.push_back({side * hx, 0, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            Vec3 d = ring(s);
            m->vertices.push_back(Vec3{side * hx, 0, 0} + d * radius);
            m->normals.push_back(n);
            // Maps the rim to a circle that fills the texture: the point at +z gets u = 1 and the
            // one at +y gets v = 1.
            m->uvs.push_back({0.5f + d.z * 0.5f, 0.5f + d.y * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            unsigned a = centre + 1 + s, b = a + 1;
            Vec3 fn = Vec3::Cross(m->vertices[a] - m->vertices[centre], m->vertices[b] - m->vertices[centre]);
            // The two caps face opposite ways while their rims run in the same direction, so they
            // need opposite windings; the test against n picks the right one for either side.
            if (Vec3::Dot(fn, n) >= 0)
                m->indices.insert(m->indices.end(), {centre, a, b});
            else
                m->indices.insert(m->indices.end(), {centre, b, a});
        }
    }
    m->version = 1;
    return m;
}

// A flat grid at y = 0 centred on the origin, with (cells + 1) squared vertices: 1 cell gives 4,
// 1024 cells give 1,050,625. Cells share vertices, which works because all the normals are equal.
std::shared_ptr<Mesh> Mesh::Plane(float sizeX, float sizeZ, int cells) {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    cells = std::max(cells, 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            m->vertices.push_back({(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ});
            m->normals.push_back(Vec3::Up());
            m->uvs.push_back({u, v});
        }
    const unsigned row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // With cells = 2, row is 3, and the cell at x = 1, z = 1 has a = 4, b = 5, c = 7, d =
            // 8.
            unsigned a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Cross(c - a, b - a) = (0,0,dz) x (dx,0,0) points up.
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->version = 1;
    return m;
}

// Centred on the origin in the xy plane. For positive sizes the corners run so that their cross
// product points to +z, so AddQuad takes its other order to make the face look along -z.
std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    // Faces -z, towards a camera that looks along +z at it.
    AddQuad(*m, {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}, Vec3::Back());
    m->version = 1;
    return m;
}

namespace {

// The fallback stands in only for an absent field. A field that is present but not a number
// throws, so a typing error does not silently become the default.
float Num(const nlohmann::json& j, const char* field, float fallback, const std::string& where) {
    if (!j.contains(field)) return fallback;
    float f = 0;
    if (!ContentNumber(j[field], f))
        throw ContentError(where + ": mesh field \"" + field + "\" must be a number (got " +
                           ContentValueShown(j[field]) + ")");
    return f;
}

// A segment or cell count: whole, and within what a mesh can sensibly hold.
int Count(const nlohmann::json& j, const char* field, int fallback, int min, int max, const std::string& where) {
    if (!j.contains(field)) return fallback;
    int n = 0;
    // The limits are looked at only after the number was read, because || stops at the first
    // failure. Both ends are allowed: with 3 to 256, 3 and 256 pass and 2 throws.
    if (!ContentNumber(j[field], n) || n < min || n > max)
        throw ContentError(where + ": mesh field \"" + field + "\" must be a whole number from " +
                           std::to_string(min) + " to " + std::to_string(max) + " (got " +
                           ContentValueShown(j[field]) + ")");
    return n;
}

// Vertices one mesh may reach (compound meshes of compound meshes multiply quickly).
constexpr std::size_t kMaxMeshVertices = 4000000;

// Turns the JSON library's conversion errors into a ContentError that names the place and the
// field. The form text is what the message says the value should look like.
template <class T>
T Get(const nlohmann::json& j, const char* field, T fallback, const std::string& where, const char* form) {
    if (!j.contains(field)) return fallback;
    try {
        return j[field].get<T>();
    } catch (const nlohmann::json::exception&) {
        throw ContentError(where + ": mesh field \"" + field + "\" must be " + form + " (got " +
                           ContentValueShown(j[field]) + ")");
    }
}

// Reads [[x, y, z], ...] or a flat [x, y, z, x, y, z, ...] list.
template <int N>
std::vector<std::array<float, N>> Tuples(const nlohmann::json& j, const char* field,
                                         const std::string& where) {
    // An absent field and an empty list both give an empty result, so callers treat the two alike.
    std::vector<std::array<float, N>> out;
    if (!j.contains(field)) return out;
    const auto& a = j[field];
    auto bad = [&] {
        throw ContentError(where + ": mesh field \"" + field + "\" must be a list of " + std::to_string(N) +
                           "-number entries");
    };
    if (!a.is_array()) bad();
    // The first entry decides the form for the whole list. A list that mixes arrays and bare
    // numbers fails in whichever branch it took.
    if (!a.empty() && a[0].is_array()) {
        for (auto& e : a) {
            if (!e.is_array() || e.size() != N) bad();
            std::array<float, N> t{};
            for (int i = 0; i < N; ++i) {
                if (!ContentNumber(e[i], t[i])) bad();
            }
            out.push_back(t);
        }
    } else {
        // A flat list must divide evenly: 7 numbers for N = 3 leave 1 over and are refused. This
        // also keeps a[k + i] inside the list.
        if (a.size() % N != 0) bad();
        for (size_t k = 0; k < a.size(); k += N) {
            std::array<float, N> t{};
            for (int i = 0; i < N; ++i) {
                if (!ContentNumber(a[k + i], t[i])) bad();
            }
            out.push_back(t);
        }
    }
    return out;
}

// Builds a mesh from explicit lists. Vertices are read first because the indices and the lengths
// of the other arrays are checked against their count.
std::shared_ptr<Mesh> FromArrays(const nlohmann::json& j, const std::string& where) {
    auto m = std::make_shared<Mesh>();
    for (auto& v : Tuples<3>(j, "vertices", where)) m->vertices.push_back({v[0], v[1], v[2]});
    if (m->vertices.empty()) throw ContentError(where + ": mesh needs \"vertices\"");
    if (!j.contains("indices") || !j["indices"].is_array())
        throw ContentError(where + ": mesh needs \"indices\", a list of vertex numbers");
    for (auto& i : j["indices"]) {
        // Compared as long long before it is narrowed to unsigned, so -1 is refused instead of
        // turning into a huge index.
        if (!i.is_number_integer() || i.get<long long>() < 0 ||
            i.get<long long>() >= static_cast<long long>(m->vertices.size()))
            throw ContentError(where + ": mesh index " + ContentValueShown(i) + " is not a vertex number below " +
                               std::to_string(m->vertices.size()));
        m->indices.push_back(i.get<unsigned>());
    }
    if (m->indices.size() % 3 != 0)
        throw ContentError(where + ": mesh \"indices\" must come in threes (got " +
                           std::to_string(m->indices.size()) + ")");
    auto normals = Tuples<3>(j, "normals", where);
    auto uvs = Tuples<2>(j, "uvs", where);
    auto colors = Tuples<4>(j, "colors", where);
    // A length of 0 passes, since it means the array was not given. Any other length must match
    // the vertices one to one.
    auto sameCount = [&](size_t n, const char* field) {
        if (n && n != m->vertices.size())
            throw ContentError(where + ": mesh \"" + field + "\" has " + std::to_string(n) + " entries for " +
                               std::to_string(m->vertices.size()) + " vertices");
    };
    sameCount(normals.size(), "normals");
    sameCount(uvs.size(), "uvs");
    sameCount(colors.size(), "colors");
    for (auto& u : uvs) m->uvs.push_back({u[0], u[1]});
    for (auto& c : colors) m->colors.push_back({c[0], c[1], c[2], c[3]});
    if (normals.empty()) {
        // Needs the vertices and indices in place, which is why the normals are settled only after
        // both were read and checked.
        m->RecalculateNormals();
        if (m->uvs.empty()) m->uvs.assign(m->vertices.size(), Vec2{});
    } else {
        for (auto& n : normals) m->normals.push_back(Vec3{n[0], n[1], n[2]}.Normalized());
        if (m->uvs.empty()) m->uvs.assign(m->vertices.size(), Vec2{});
    }
    if (j.contains("subMeshes")) {
        const auto& s = j["subMeshes"];
        if (!s.is_array())
            throw ContentError(where + ": mesh \"subMeshes\" must be a list of [first, count]");
        for (auto& e : s) {
            unsigned first = 0, count = 0;
            // The tests run from left to right, so the entry is known to be a pair before e[0] and
            // e[1] are read. The sum is made in 64 bits because in 32 a first of 4294967295 with a
            // count of 2 would wrap to 1 and pass.
            if (!e.is_array() || e.size() != 2 || !e[0].is_number_unsigned() || !e[1].is_number_unsigned() ||
                !ContentNumber(e[0], first) || !ContentNumber(e[1], count) ||
                uint64_t{first} + count > m->indices.size())
                throw ContentError(where + ": mesh sub-mesh " + ContentValueShown(e) +
                                   " must be [first, count] inside the indices");
            m->subMeshes.push_back({first, count});
        }
    }
    m->version = 1;
    return m;
}

}  // namespace

// A path text gives a cached mesh that all users of that path share, so a change to it shows
// everywhere. An object is built anew on each call. Anything else throws, with where naming the
// content at fault.
std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, const std::string& where) {
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        if (auto it = FileCache().find(path); it != FileCache().end()) return it->second;
        const Template* tpl = Resources::TryLoad(path);
        // The path is tried as written first and then under "Meshes/", unless it already starts
        // with that.
        if (!tpl && path.rfind("Meshes/", 0) != 0) tpl = Resources::TryLoad("Meshes/" + path);
        if (!tpl)
            throw ContentError(where + ": mesh \"" + path + "\" is missing (looked for " +
                               Resources::ContentRoot() + "/Meshes/" + path + ".json)");
        // The file's own path is passed on as where, so errors inside it name that file and not
        // the one that referred to it. The entry is cached only after this succeeds.
        auto m = FromJson(tpl->data, Resources::ContentRoot() + "/" + tpl->path + ".json");
        m->name = path;
        FileCache()[path] = m;
        return m;
    }
    if (!j.is_object())
        throw ContentError(where + ": a mesh must be a generator object or a resource path text");
    // An explicit generator wins. Without one, a "vertices" field means plain arrays, and
    // otherwise the empty name falls through to the unknown-generator error below.
    std::string gen = j.contains("generator") && j["generator"].is_string()
                          ? j["generator"].get<std::string>()
                          : (j.contains("vertices") ? "mesh" : "");
    std::shared_ptr<Mesh> m;
    if (gen == "box") {
        m = Box(Get<Vec3>(j, "size", Vec3::One(), where, "[x, y, z]"));
    } else if (gen == "sphere") {
        m = Sphere(Num(j, "radius", 0.5f, where), Count(j, "segments", 16, 3, 256, where));
    } else if (gen == "cylinder" || gen == "wheel") {
        m = Cylinder(Num(j, "radius", 0.5f, where), Num(j, "width", 0.3f, where),
                     Count(j, "segments", 24, 3, 256, where));
    } else if (gen == "plane") {
        // "size" wins over "sizeX" and "sizeZ", but those two are read either way, so a bad value
        // in them throws even when "size" is given. {"sizeX": 20} alone gives 20 by 10.
        Vec2 size = Get<Vec2>(j, "size", Vec2{Num(j, "sizeX", 10, where), Num(j, "sizeZ", 10, where)}, where,
                              "[x, z]");
        m = Plane(size.x, size.y, Count(j, "cells", 1, 1, 1024, where));
    } else if (gen == "quad") {
        Vec2 size = Get<Vec2>(j, "size", Vec2{Num(j, "width", 1, where), Num(j, "height", 1, where)}, where,
                              "[w, h]");
        m = Quad(size.x, size.y);
    } else if (gen == "mesh") {
        m = FromArrays(j, where);
    } else if (gen == "compound") {
        // Parts placed in one mesh: {"parts": [{<mesh>, "position", "rotation", "scale", "subMesh"}]}.
        if (!j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
            throw ContentError(where + ": a compound mesh needs a list of \"parts\"");
        m = std::make_shared<Mesh>();
        for (auto& p : j["parts"]) {
            // A part can hold its mesh under "mesh" or be the mesh itself. It may even be a bare
            // path text, since contains() is false for anything but an object, and the placement
            // fields then take their defaults. Append copies the part, so a cached mesh used here
            // stays unchanged.
            auto part = FromJson(p.contains("mesh") ? p["mesh"] : p, where);
            m->Append(*part, Get<Vec3>(p, "position", Vec3{}, where, "[x, y, z]"),
                      Quat::Euler(Get<Vec3>(p, "rotation", Vec3{}, where, "[x, y, z]")),
                      Get<Vec3>(p, "scale", Vec3::One(), where, "[x, y, z]"),
                      Get<bool>(p, "subMesh", false, where, "true or false"));
            // Checked after every part, so growth stops at the first one that passes the limit. A
            // nested compound runs the same check in its own call.
            if (m->vertices.size() > kMaxMeshVertices)
                throw ContentError(where + ": the compound mesh grows beyond " + std::to_string(kMaxMeshVertices) +
                                   " vertices");
        }
    } else {
        throw ContentError(where + ": unknown mesh generator \"" + gen +
                           "\" (box, sphere, cylinder, plane, quad, compound or mesh)");
    }
    // Replaces the name the builder gave, so a "wheel" keeps that name although Cylinder made it.
    // A mesh loaded by path is renamed to its path after this returns.
    m->name = gen;
    return m;
}

}  // namespace nl
