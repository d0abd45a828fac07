/*
 * Builds the matrices that place objects, look from an eye and project to clip space, and answers
 * two visibility questions from a combined view-projection. Vectors are columns, so in a product
 * the right-hand matrix applies first and a view-projection is projection times view. Frustum
 * takes its planes straight from that product, while ScreenRect pushes box corners through it to
 * find pixels.
 */
#include "engine/render/render_math.h"

#include <algorithm>
#include <cmath>

namespace nl {

Mat4 Mat4::Identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

// Leaves out the bottom row and never divides by w, so under a perspective matrix the result is
// clip space; ScreenRect works out w for itself.
Vec3 Mat4::Point(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat4 r = Mat4::Identity();
    Vec3 ax = q * Vec3::Right(), ay = q * Vec3::Up(), az = q * Vec3::Forward();
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = ax[i] * s.x;
        r.at(i, 1) = ay[i] * s.y;
        r.at(i, 2) = az[i] * s.z;
        r.at(i, 3) = p[i];
    }
    return r;
}

// Inverts a rotation and translation without a general inverse: the axes go in as rows, and the
// offset is the eye's position measured along each axis, negated.
Mat4 View(const Vec3& p, const Quat& q) {
    Mat4 r = Mat4::Identity();
    Vec3 ax = q * Vec3::Right(), ay = q * Vec3::Up(), az = q * Vec3::Forward();
    for (int i = 0; i < 3; ++i) {
        r.at(0, i) = ax[i];
        r.at(1, i) = ay[i];
        r.at(2, i) = az[i];
    }
    r.at(0, 3) = -Vec3::Dot(ax, p);
    r.at(1, 3) = -Vec3::Dot(ay, p);
    r.at(2, 3) = -Vec3::Dot(az, p);
    return r;
}

Mat4 Perspective(float fovDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovDeg * 0.5f * kDeg2Rad);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Maps depth n to -1 and f to 1 after the divide by w: at z = n the terms give (n - f) / (f -
    // n). Equal n and f would divide by zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Mat4 Ortho(float halfW, float halfH, float n, float f) {
    Mat4 r = Mat4::Identity();
    r.at(0, 0) = 1 / halfW;
    r.at(1, 1) = 1 / halfH;
    r.at(2, 2) = 2 / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Frustum::Frustum(const Mat4& vp) {
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            auto& pl = p[i * 2 + s];
            float sign = s ? -1.0f : 1.0f;
            // Adding or subtracting a row from the w row gives one clip boundary, such as w + x >=
            // 0 for the left side, with its normal pointing inward.
            for (int c = 0; c < 4; ++c) pl[c] = vp.at(3, c) + sign * vp.at(i, c);
            float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
            // Unit normals make Sees compare real distances with the radius; a zero normal is
            // divided by 1 instead.
            for (auto& v : pl) v /= len > 0 ? len : 1;
        }
}

bool Frustum::Sees(const Vec3& c, float r) const {
    for (auto& pl : p)
        if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
}

bool ScreenRect(const Mat4& viewProj, const std::array<Vec3, 8>& corners, int w, int h,
                std::array<int, 4>& rect) {
    float lo[2] = {1, 1}, hi[2] = {-1, -1};
    for (const Vec3& c : corners) {
        const Vec3 clip = viewProj.Point(c);
        const float cw =
            viewProj.at(3, 0) * c.x + viewProj.at(3, 1) * c.y + viewProj.at(3, 2) * c.z + viewProj.at(3, 3);
        // Dividing by a w near zero or below would fling the corner far off or mirror it, so no
        // tight box can be trusted here.
        if (cw <= 1e-3f) {
            rect = {0, 0, w, h};
            return true;
        }
        for (int k = 0; k < 2; ++k) {
            const float ndc = (k ? clip.y : clip.x) / cw;
            lo[k] = std::min(lo[k], ndc), hi[k] = std::max(hi[k], ndc);
        }
    }
    // One spare pixel on each side covers rounding: with w = 100 and x from -0.5 to 0.5, the
    // columns run from 24 to 76.
    const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] * 0.5f + 0.5f) * w)) - 1, 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor((lo[1] * 0.5f + 0.5f) * h)) - 1, 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil((hi[0] * 0.5f + 0.5f) * w)) + 1, 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil((hi[1] * 0.5f + 0.5f) * h)) + 1, 0, h);
    rect = {x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

}  // namespace nl
