#pragma once
// JSON forms of the math types in content files: vectors and colours are arrays ([x, y, z], [r, g, b, a]);
// a rotation is its euler angles in degrees.
#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace nl {

inline void from_json(const nlohmann::json& j, Vec2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
inline void to_json(nlohmann::json& j, const Vec2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3)
        throw nlohmann::json::type_error::create(302, "expected [x, y, z]", &j);
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
inline void to_json(nlohmann::json& j, const Vec3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, Color& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw nlohmann::json::type_error::create(302, "expected [r, g, b, a]", &j);
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
inline void from_json(const nlohmann::json& j, Quat& q) { q = Quat::Euler(j.get<Vec3>()); }

}  // namespace nl
