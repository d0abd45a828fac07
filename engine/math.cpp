/*
 * Computes the longer vector and quaternion operations: angles, limited steps, euler conversion,
 * rotations built from directions, interpolation and damped motion. Angles are degrees at the
 * interface and radians inside. RotateTowards measures with Angle and then steps with Slerp, which
 * hands nearly equal rotations to Lerp. Degenerate directions are caught before a division or
 * normalisation could spoil the result.
 */
#include "engine/math.h"

namespace nl {

Vec3 Vec3::MoveTowards(const Vec3& a, const Vec3& b, float maxDelta) {
    Vec3 d = b - a;
    float m = d.Magnitude();
    // A step that reaches b returns b exactly, so repeated calls settle on it: from 0 to 5 with a
    // step of 2 gives 2, 4, 5. The zero test prevents 0/0 when maxDelta is negative.
    if (m <= maxDelta || m == 0.0f) return b;
    return a + d / m * maxDelta;
}

Vec3 Vec3::ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = normal.SqrMagnitude();
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets normal have any length above the threshold.
    return v - normal * (Dot(v, normal) / sq);
}

float Vec3::Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float Vec3::SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = Angle(a, b);
    // The cross product of forward and right points up, so that turn is +90 around Up and -90
    // around Down.
    return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
}

Vec3 Quat::operator*(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // This shortened form of q * v * inverse(q) holds for unit quaternions only.
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vec3::Up()) * AngleAxis(ex, Vec3::Right()) * AngleAxis(ez, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
    // Inverse of yaw * pitch * roll.
    Quat q = Normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Near a pitch of 90 degrees either way, yaw and roll turn about the same line, so roll is set
    // to zero and yaw carries the whole turn.
    if (std::fabs(sinPitch) >= 0.99999f) {
        pitch = std::copysign(kPi / 2.0f, sinPitch);
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = rad * kRad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which this turns into 0.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // When up is parallel to forward their cross product vanishes, so world forward stands in for
    // up, and world right is the last resort.
    if (r.SqrMagnitude() < 1e-12f) r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrMagnitude() < 1e-12f) r = Vec3::Right();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times the component taken from the diagonal. Picking a branch where
    // that component is large keeps the divisions away from zero.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Vec3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // Opposite directions have no unique axis. Any perpendicular one gives a half turn, and Up
    // replaces Right when a lies along x.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product with 1 + d as w points along the half-angle quaternion, so normalising is
    // enough: forward to right gives (0, 1, 0, 1), a 90 degree yaw.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = mathf::Clamp01(t);
    // q and -q are the same rotation, so flipping b on a negative dot product takes the shorter
    // way.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = mathf::Clamp01(t);
    float d = Dot(a, b);
    Quat e = b;
    if (d < 0) {
        d = -d;
        e = {-b.x, -b.y, -b.z, -b.w};
    }
    // The sine below nears zero for almost equal rotations, and Lerp avoids dividing by it.
    if (d > 0.9995f) return Lerp(a, e, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb}
        .Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as exactly zero, which RotateTowards relies on to
    // finish on its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 40 degrees to go and a limit of 10, t is 0.25.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

namespace mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial, which keeps the decay between 0 and 1 even for long
    // frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has reached or passed the real target, so the value stops there instead
    // of swinging back.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}
}  // namespace mathf

}  // namespace nl
