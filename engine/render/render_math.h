#pragma once
// Matrices and frusta the renderer builds its draw list with: plain math, no GL, so tests can read it.
#include <array>

#include "engine/math.h"

namespace nl {

// Column-major 4x4 matrix, as GL takes it.
struct Mat4 {
    std::array<float, 16> m{};
    static Mat4 Identity();
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 Point(const Vec3& p) const;
};

// Translation * rotation * scale.
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s);
// World to eye space of an eye at p turned by q: x right, y up, z forward.
Mat4 View(const Vec3& p, const Quat& q);
// Eye space looks along +z, so w takes +z and the winding on screen is clockwise for front faces.
Mat4 Perspective(float fovDeg, float aspect, float n, float f);
Mat4 Ortho(float halfW, float halfH, float n, float f);

// The six planes of a view-projection, for culling bounding spheres.
struct Frustum {
    std::array<std::array<float, 4>, 6> p{};
    Frustum() = default;
    explicit Frustum(const Mat4& vp);
    bool Sees(const Vec3& c, float r) const;
};

// The pixels a box of the world covers on screen (x, y, width, height), for a scissor; false when none.
// A box reaching behind the eye takes the whole screen.
bool ScreenRect(const Mat4& viewProj, const std::array<Vec3, 8>& corners, int w, int h,
                std::array<int, 4>& rect);

}  // namespace nl
