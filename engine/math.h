/*
 * Provides plain float value types for vectors, rotations and colours, with scalar helpers beside
 * them. Short operations are inline, and longer ones are defined in math.cpp. A Quat turns a
 * vector by multiplication, and rotation products apply from right to left. Interpolation clamps t
 * to 0..1 except in the functions named Unclamped, and equality compares components exactly,
 * without a tolerance.
 */
#pragma once
// Vectors, quaternions and colours. Axes: x right, y up, z forward; euler angles in degrees,
// applied z, then x, then y (roll, pitch, yaw), so a positive yaw turns +z towards +x.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/units.h"

namespace nl {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec3&) const = default;
    // There is no range check: 0 is x, 1 is y, and any other index reaches z. The reference lets
    // callers clamp or set one axis in a loop.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-5 become zero instead of being blown up by the division.
        // LookRotation tests for that zero result to detect a missing direction.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Up, Forward) is Right, and swapping them
    // gives Left.
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(const Vec3& a, const Vec3& b, float maxDelta);
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
    // Unsigned angle in degrees.
    static float Angle(const Vec3& a, const Vec3& b);
    // Angle from a to b in degrees, signed by the rotation around axis.
    static float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};
inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

// A rotation, with the identity as its default value rather than four zeros. Rotating a vector and
// Inverse both assume unit length, so values assembled by hand need Normalized first.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    bool operator==(const Quat&) const = default;

    // The right operand acts first: (a * b) * v equals a * (b * v) for unit quaternions.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(const Vec3& v) const;
    // The conjugate equals the inverse only at unit length, since nothing is divided by the
    // squared length here.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees in [0, 360), inverse of Euler().
    Vec3 EulerAngles() const;
    // Turns +z onto forward and keeps +y as close to up as that allows. A zero forward gives the
    // identity.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // Takes the shortest turn between two directions. Their lengths are normalised away, and a
    // zero vector gives the identity.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    // Turns at a constant rate as t advances, along the shorter arc.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    // Blends components and renormalises, which avoids trigonometry but does not turn at an even
    // rate over wide angles.
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    // Turns by at most maxDegrees and stops on the target. A negative limit leaves the rotation at
    // from, because Slerp clamps t.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float Angle(const Quat& a, const Quat& b);
    // For unit quaternions this is the cosine of half the angle between them. Both 1 and -1 mean
    // the same rotation, hence the sign checks in Lerp, Slerp and Angle.
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

// The default is fully transparent black, while the three-value constructor makes an opaque colour
// with alpha 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Scales alpha along with the colour and does not clamp, so results can go above 1.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Scalar helpers in single precision, as the game computes.
namespace mathf {
// The upper limit is applied last, so hi wins if the limits are crossed: Clamp(5, 10, 0) is 0.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. Descending ranges work too: InverseLerp(10, 0,
// 2.5) is 0.75.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float a, float b, float maxDelta) {
    return std::fabs(b - a) <= maxDelta ? b : a + (b > a ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // Floor, unlike a plain remainder, brings negative values up: Repeat(-30, 360) is 330. The
    // clamp absorbs rounding error.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    // One full bounce spans twice the length: PingPong(7, 5) is 5 - |7 - 5| = 3.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// The signed shortest turn: 350 to 10 gives 20, 10 to 350 gives -20, and an exact half turn stays
// +180.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Round(float v) { return std::nearbyint(v); }
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t^2 - 2t^3 has zero slope at both ends, so motion eases in and out; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// velocity is carried from call to call, so keep one variable for each smoothed value and pass it
// back untouched.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
}  // namespace mathf

}  // namespace nl
