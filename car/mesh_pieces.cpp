/*
 * Appends flat-shaded geometry to a mesh that may already hold pieces. AddBlock builds corners for
 * AddSolid, which adds six quads through AddQuad; Tint then colours what was added, given the
 * vertex count noted beforehand.
 */
#include "car/mesh_pieces.h"

#include <utility>

#include "engine/render/mesh.h"

namespace nl {

void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    Vec3 centre = (a + b + c + d) * 0.25f;
    if (Vec3::Dot(n, centre - inside) < 0) {
        // Swapping b and d reverses the winding to match the negated normal; flipping the normal
        // alone would leave the face culled from outside.
        std::swap(b, d);
        n = -n;
    }
    unsigned base = static_cast<unsigned>(m.vertices.size());
    for (const Vec3& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddSolid(Mesh& m, const std::array<Vec3, 8>& p) {
    Vec3 c{};
    for (const Vec3& v : p) c = c + v;
    c = c * 0.125f;
    AddQuad(m, p[0], p[1], p[3], p[2], c);  // z low
    AddQuad(m, p[4], p[5], p[7], p[6], c);  // z high
    AddQuad(m, p[0], p[2], p[6], p[4], c);  // x low
    AddQuad(m, p[1], p[3], p[7], p[5], c);  // x high
    AddQuad(m, p[2], p[3], p[7], p[6], c);  // y high
    AddQuad(m, p[0], p[1], p[5], p[4], c);  // y low
}

void AddBlock(Mesh& m, Vec3 lo, Vec3 hi) {
    std::array<Vec3, 8> p;
    // For example k = 5 sets bits 1 and 4, giving hi.x, lo.y, hi.z.
    for (int k = 0; k < 8; ++k) p[k] = {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
    AddSolid(m, p);
}

void Tint(Mesh& m, std::size_t first, const Color& c) {
    // Earlier vertices without a colour become white.
    m.colors.resize(m.vertices.size(), Color::White());
    for (std::size_t i = first; i < m.colors.size(); ++i) m.colors[i] = c;
}

}  // namespace nl
