// The showroom floor's baked light: what the lit floor showed, kept in the vertex colours.
#include "garage/showroom_floor.h"

#include <gtest/gtest.h>

#include "engine/render/mesh.h"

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

TEST(ShowroomFloor, TheMeshCarriesALightForEveryVertex) {
    const auto mesh = BakedShowroomFloor(Look(), 24, 48);
    ASSERT_EQ(mesh->vertices.size(), 49u * 49u);
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->indices.size(), 48u * 48u * 6u);
    EXPECT_NEAR(mesh->boundsMax().x, 12, 1e-4);
    // The colour of a vertex is the light at its place.
    const Vec3 v = mesh->vertices[100];
    EXPECT_NEAR(mesh->colors[100].g, FloorLightAt(Look(), v.x, v.z).g, 1e-6);
}

}  // namespace
}  // namespace nl
