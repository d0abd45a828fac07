#include "garage/showroom_floor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/texture.h"

namespace nl {

namespace {

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }
Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }
Color Plus(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, 1}; }

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Color FloorLightAt(const ShowroomFloorLook& look, float x, float z) {
    const Color& d = look.base;
    // Ambient and the key light as the lit shader gives an upward face (diffuse, no shadow: the car's
    // shadow falls on the turntable).
    Color c = Times(d, look.ambient);
    const float keyFacing = std::max(0.0f, -look.keyDirection.Normalized().y);
    c = Plus(c, Scaled(Times(d, look.key), keyFacing));
    for (const auto& lamp : look.lamps) {
        const float dx = x - lamp.position.x, dz = z - lamp.position.z, h = lamp.position.y;
        const float dist2 = dx * dx + dz * dz + h * h, r2 = lamp.range * lamp.range;
        const float fall = std::clamp(1 - dist2 / r2, 0.0f, 1.0f);
        const float facing = h / std::sqrt(std::max(dist2, 1e-6f));
        c = Plus(c, Scaled(Times(d, lamp.color), fall * fall * facing));
        // The lamp seen in the glossy floor: a soft bright patch under it.
        const float across2 = dx * dx + dz * dz;
        c = Plus(c, Scaled(lamp.color, 0.035f * std::exp(-across2 / 1.2f)));
    }
    const float rho = std::sqrt(x * x + z * z);
    // The ring's glow on the floor round the turntable.
    if (look.ringRadius > 0) {
        const float out = std::max(0.0f, rho - look.ringRadius);
        c = Plus(c, Scaled(look.ring, 0.11f * std::exp(-out * out / 0.35f)));
    }
    // The wall strips' glow along the foot of the walls.
    const float toWall = look.wallHalf - std::max(std::fabs(x), std::fabs(z));
    c = Plus(c, Scaled(look.wallStrip, 0.05f * std::exp(-toWall * toWall / 0.8f)));
    // A glossy floor reflects more of the room the flatter it is seen: the far floor, towards the walls.
    c = Plus(c, Scaled(Color{0.5f, 0.58f, 0.85f, 1}, 0.03f + 0.3f * Smooth(3.5f, 11.0f, rho)));
    return c;
}

std::shared_ptr<Texture> BakedShowroomFloorLight(const ShowroomFloorLook& look, float size, int texels) {
    auto t = std::make_shared<Texture>();
    t->name = "showroom floor light";
    t->width = t->height = std::max(texels, 1);
    t->pixels.resize(static_cast<size_t>(t->width) * t->height * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255)); };
    for (int j = 0; j < t->height; ++j)
        for (int i = 0; i < t->width; ++i) {
            // The texel's centre, as a plane's UVs reach it.
            const float x = ((i + 0.5f) / t->width - 0.5f) * size, z = ((j + 0.5f) / t->height - 0.5f) * size;
            const Color c = FloorLightAt(look, x, z);
            std::uint8_t* px = &t->pixels[(static_cast<size_t>(j) * t->width + i) * 4];
            px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = 255;
        }
    t->version = 1;
    return t;
}

}  // namespace nl
