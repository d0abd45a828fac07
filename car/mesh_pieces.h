#pragma once
// Flat-shaded pieces the generated car meshes are made of: quads, boxes and six-faced solids, each
// facing out from a point inside it, so back faces stay culled.
#include <array>

#include "engine/math.h"

namespace nl {

struct Mesh;

// Quad a, b, c, d (in order around its edge), facing away from inside.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside);
// Box between lo and hi.
void AddBlock(Mesh& m, Vec3 lo, Vec3 hi);
// A six-faced solid from its corners, indexed by bits: x (1), y (2), z (4); corner 0 is the low x,
// low y, low z one. Seats lean and dashboards follow the windscreen, which boxes cannot.
void AddSolid(Mesh& m, const std::array<Vec3, 8>& corner);
// Gives every vertex from index first on the colour c (the mesh's colours grow to match).
void Tint(Mesh& m, std::size_t first, const Color& c);

}  // namespace nl
