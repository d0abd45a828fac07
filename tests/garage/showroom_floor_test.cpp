// The showroom floor's baked light: what the lit floor showed, kept in a picture laid over it.
#include "garage/showroom_floor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace nl {
namespace {

ShowroomFloorLook Look() {
    ShowroomFloorLook look;
    look.base = {0.09f, 0.09f, 0.1f, 1};
    look.ambient = {0.16f, 0.18f, 0.26f, 1};
    look.keyDirection = {0.3f, -0.85f, 0.4f};
    look.key = {0.85f, 0.8f, 0.75f, 1};
    look.lamps = {{{3, 1.9f, 3.2f}, {1.2f, 1.7f, 2.6f, 1}, 5}};
    look.ringRadius = 3.16f;
    look.ring = {1.6f, 0.9f, 0.25f, 1};
    look.wallHalf = 11.8f;
    look.wallStrip = {1.6f, 1.9f, 2.2f, 1};
    return look;
}

float Sum(const Color& c) { return c.r + c.g + c.b; }

TEST(ShowroomFloor, PoolsUnderTheLampsAGlowRoundTheRingAndSheenTowardsTheWalls) {
    const ShowroomFloorLook look = Look();
    const Color underLamp = FloorLightAt(look, 3, 3.2f), mirrored = FloorLightAt(look, -3, 3.2f);
    EXPECT_GT(Sum(underLamp), Sum(mirrored) * 1.5f) << "the lamp's pool";
    EXPECT_GT(underLamp.b, underLamp.r) << "a cool rim lamp lights the floor blue";

    const Color atRing = FloorLightAt(look, -3.2f, -0.5f), pastRing = FloorLightAt(look, -5.5f, -0.5f);
    EXPECT_GT(atRing.r - atRing.b, pastRing.r - pastRing.b) << "the ring's warm glow fades off";

    const Color middle = FloorLightAt(look, -1, -6), farOut = FloorLightAt(look, -1, -10.5f);
    EXPECT_GT(Sum(farOut), Sum(middle)) << "a glossy floor brightens towards the walls";

    // Every corner is lit, none is blown out, and the floor has no unlit hole without the lamps.
    ShowroomFloorLook dark = look;
    dark.lamps.clear();
    for (float x : {-12.0f, 0.0f, 12.0f})
        for (float z : {-12.0f, 0.0f, 12.0f})
            for (const ShowroomFloorLook* l : std::initializer_list<const ShowroomFloorLook*>{&look, &dark}) {
                const Color c = FloorLightAt(*l, x, z);
                EXPECT_GT(Sum(c), 0.05f) << x << "," << z;
                EXPECT_LT(c.r, 1.0f) << x << "," << z;
                EXPECT_LT(c.b, 1.0f) << x << "," << z;
            }
}

TEST(ShowroomFloor, EachTexelCarriesTheLightWhereThePlanesUvsLayIt) {
    const auto light = BakedShowroomFloorLight(Look(), 24, 64);
    ASSERT_EQ(light->width, 64);
    ASSERT_EQ(light->channels, 4);
    ASSERT_EQ(light->pixels.size(), 64u * 64u * 4u);
    // A plane's vertex and the texel its UV falls in: the lamp's pool (x 3, z 3.2) lands under the
    // lamp, not mirrored or turned.
    const auto plane = Mesh::Plane(24, 24, 1);
    for (size_t k = 0; k < plane->vertices.size(); ++k) {
        const Vec2 uv = plane->uvs[k];
        EXPECT_NEAR(plane->vertices[k].x, (uv.x - 0.5f) * 24, 1e-4);
        EXPECT_NEAR(plane->vertices[k].z, (uv.y - 0.5f) * 24, 1e-4);
    }
    // The texel holding a point, and the light at that texel's centre.
    struct Texel {
        const std::uint8_t* px;
        Color light;
    };
    auto texelAt = [&](float x, float z) {
        const int i = static_cast<int>((x / 24 + 0.5f) * 64), j = static_cast<int>((z / 24 + 0.5f) * 64);
        const float cx = ((i + 0.5f) / 64 - 0.5f) * 24, cz = ((j + 0.5f) / 64 - 0.5f) * 24;
        return Texel{&light->pixels[(static_cast<size_t>(j) * 64 + i) * 4], FloorLightAt(Look(), cx, cz)};
    };
    auto sum = [](const std::uint8_t* px) { return px[0] + px[1] + px[2]; };
    const Texel pool = texelAt(3.1f, 3.3f), mirrored = texelAt(-3.1f, 3.3f);
    EXPECT_NEAR(pool.px[2], pool.light.b * 255, 1);
    EXPECT_NEAR(mirrored.px[0], mirrored.light.r * 255, 1);
    EXPECT_GT(sum(pool.px), sum(mirrored.px) + 20) << "the pool is under its lamp";
    EXPECT_EQ(pool.px[3], 255);
}

}  // namespace
}  // namespace nl
