#pragma once
// JSON forms of the math types in content files: vectors and colours are arrays ([x, y, z], [r, g, b, a]);
// a rotation is its euler angles in degrees.
#include <nlohmann/json.hpp>

#include "engine/content_number.h"
#include "engine/math.h"

namespace nl {

// One element of a vector or colour: a number a float can hold, or a type error the readers report.
inline float ContentFloat(const nlohmann::json& j) {
    float f = 0;
    if (!ContentNumber(j, f)) throw nlohmann::json::type_error::create(302, "expected a number a float can hold", &j);
    return f;
}

inline void from_json(const nlohmann::json& j, Vec2& v) {
    if (!j.is_array() || j.size() != 2) throw nlohmann::json::type_error::create(302, "expected [x, y]", &j);
    v = {ContentFloat(j[0]), ContentFloat(j[1])};
}
inline void to_json(nlohmann::json& j, const Vec2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3)
        throw nlohmann::json::type_error::create(302, "expected [x, y, z]", &j);
    v = {ContentFloat(j[0]), ContentFloat(j[1]), ContentFloat(j[2])};
}
inline void to_json(nlohmann::json& j, const Vec3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Color& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw nlohmann::json::type_error::create(302, "expected [r, g, b, a]", &j);
    c = {ContentFloat(j[0]), ContentFloat(j[1]), ContentFloat(j[2]), j.size() == 4 ? ContentFloat(j[3]) : 1.0f};
}
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
inline void from_json(const nlohmann::json& j, Quat& q) { q = Quat::Euler(j.get<Vec3>()); }

}  // namespace nl
