// The arena's ground and walls are drawn in tiles under whole colliders: the tiles must cover each
// collider's footprint exactly (a gap is a hole in the road, an overlap a flickering double surface).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arena/arena_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"

namespace nl::test {
namespace {

struct Rect {
    float x0, z0, x1, z1;
    float Area() const { return (x1 - x0) * (z1 - z0); }
};

TEST(ArenaGroundTiles, TilesCoverEachColliderExactlyAndTheCollidersStayWhole) {
    SceneManager::RegisterBuilder("ArenaGroundTilesTest", [](Scene&) {});
    Scene& s = SceneManager::LoadSceneNow("ArenaGroundTilesTest");
    arena::BuildGround(s);
    struct Case {
        const char* name;
        Vec3 colliderSize;
        float drawnFromZ;  // world z where the look starts (the straight's part under the pad is not drawn)
    };
    const float straightLength = arena::kStraightEnd - arena::kStraightStart;
    const Case cases[] = {{"Straight", {arena::kStraightWidth, 1, straightLength}, arena::kPadZ},
                          {"Pad", {240, 1, 200}, -1e9f},
                          {"WallEast", {1, 3, 200}, -1e9f},
                          {"WallSouth", {240, 3, 1}, -1e9f},
                          {"CrashWall", {30, 3, 1}, -1e9f},
                          {"StraightWallWest", {1, 2, arena::kStraightEnd - 100}, -1e9f},
                          {"StraightWallEast", {1, 2, arena::kStraightEnd - 100}, -1e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = s.Find(c.name);
        ASSERT_NE(o, nullptr);
        auto* box = o->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size.x, c.colliderSize.x);
        EXPECT_EQ(box->size.y, c.colliderSize.y);
        EXPECT_EQ(box->size.z, c.colliderSize.z);
        EXPECT_EQ(o->GetComponent<MeshRenderer>(), nullptr) << "the look is in the tiles only";
        const Vec3 p = o->transform.position();
        std::vector<Rect> tiles;
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
            ASSERT_TRUE(r->mesh);
            EXPECT_EQ(r->transform->position().x, p.x);  // tiles share the box's transform
            EXPECT_EQ(r->transform->position().z, p.z);
            const Vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
            EXPECT_NEAR(hi.y - lo.y, c.colliderSize.y, 1e-4f);
            tiles.push_back({p.x + lo.x, p.z + lo.z, p.x + hi.x, p.z + hi.z});
        }
        ASSERT_FALSE(tiles.empty());
        const Rect want{p.x - c.colliderSize.x / 2, std::max(p.z - c.colliderSize.z / 2, c.drawnFromZ),
                        p.x + c.colliderSize.x / 2, p.z + c.colliderSize.z / 2};
        double area = 0;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Rect& a = tiles[i];
            area += a.Area();
            EXPECT_TRUE(a.x0 >= want.x0 - 1e-3f && a.x1 <= want.x1 + 1e-3f && a.z0 >= want.z0 - 1e-3f &&
                        a.z1 <= want.z1 + 1e-3f)
                << "tile " << i << " sticks out";
            for (size_t k = i + 1; k < tiles.size(); ++k) {
                const Rect& b = tiles[k];
                const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const float oz = std::min(a.z1, b.z1) - std::max(a.z0, b.z0);
                EXPECT_FALSE(ox > 1e-3f && oz > 1e-3f) << "tiles " << i << " and " << k << " overlap";
            }
        }
        // Inside the footprint and not overlapping: the areas add up only if nothing is missing.
        EXPECT_NEAR(area, want.Area(), want.Area() * 1e-5);
    }
    // Fine tiles where the lamps stand, so each takes only the lamps beside it.
    for (MeshRenderer* r : s.Find("Straight")->GetComponentsInChildren<MeshRenderer>()) {
        const float z0 = r->transform->position().z + r->mesh->boundsMin().z;
        if (z0 < arena::kLampsUntil - 1) {
            EXPECT_LE(r->mesh->boundsMax().z - r->mesh->boundsMin().z, 25.01f);
        }
    }
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
