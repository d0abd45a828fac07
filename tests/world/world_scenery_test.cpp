// The free-roam world's merged scenery, headless: the lit road surfaces lie in tiles small enough
// that each takes only the lamps whose pools fall on it, and the road markings are all there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/render/light_culling.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "support/temp_profile.h"
#include "world/map/world_map.h"

namespace nl::test {
namespace {

struct Box3 {
    Vec3 lo, hi;
};

// What the renderer culls and lights by: each tile (a sub-mesh with bounds) of a merged mesh, or the
// whole mesh. Merged scenery is placed unrotated and unscaled.
std::vector<Box3> DrawnBoxes(const MeshRenderer& r) {
    const Vec3 p = r.transform->position();
    std::vector<Box3> out;
    for (const Mesh::SubMesh& s : r.mesh->subMeshes)
        if (s.hasBounds) out.push_back({s.min + p, s.max + p});
    if (out.empty()) out.push_back({r.mesh->boundsMin() + p, r.mesh->boundsMax() + p});
    return out;
}

// The lamps whose range meets the box, as the renderer picks them.
int LampsReaching(const Box3& b, const std::vector<Light*>& lamps) {
    int n = 0;
    for (const Light* l : lamps) {
        const Vec3 p = l->transform->position();
        const Vec3 gap{std::max({b.lo.x - p.x, p.x - b.hi.x, 0.0f}), std::max({b.lo.y - p.y, p.y - b.hi.y, 0.0f}),
                       std::max({b.lo.z - p.z, p.z - b.hi.z, 0.0f})};
        n += gap.Magnitude() < l->range;
    }
    return n;
}

class WorldScenery : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        loop.Reset();
        TheManager::trafficMode = false;
        scene = &SceneManager::LoadSceneNow("Freeroam");
        for (Light* l : scene->FindComponents<Light>())
            if (l->type == LightType::Point) lamps.push_back(l);
    }
    void TearDown() override {
        SceneManager::Unload();
        Physics::Reset();
    }
    // The drawn boxes of one map material inside the city's rectangle.
    std::vector<Box3> CityBoxes(const char* material) {
        const MapRect city = WorldMap::Get().areas.at("City");
        std::vector<Box3> out;
        for (MeshRenderer* r : scene->FindComponents<MeshRenderer>()) {
            if (r->materials.empty() || !r->materials[0] || r->materials[0]->name != material) continue;
            for (const Box3& b : DrawnBoxes(*r))
                if (city.Contains((b.lo.x + b.hi.x) / 2, (b.lo.z + b.hi.z) / 2)) out.push_back(b);
        }
        return out;
    }
    TempProfile profile;
    GameLoop loop;
    Scene* scene = nullptr;
    std::vector<Light*> lamps;
};

TEST_F(WorldScenery, CityRoadTilesAreSmallAndEachTakesOnlyTheLampsNearIt) {
    ASSERT_GT(lamps.size(), 100u);
    // Tiles are parts of a few merged meshes, not objects: every component costs the update passes.
    EXPECT_LT(scene->FindComponents<MeshRenderer>().size(), 1500u);
    const auto tiles = CityBoxes("MapTarmac");
    ASSERT_GT(tiles.size(), 100u);
    int total = 0, most = 0;
    for (const Box3& b : tiles) {
        // A tile: a piece of road and the junctions beside it, never a whole block's worth of streets.
        EXPECT_LE(std::max(b.hi.x - b.lo.x, b.hi.z - b.lo.z), 80.0f) << "tile at " << b.lo.x << ", " << b.lo.z;
        const int n = LampsReaching(b, lamps);
        total += n, most = std::max(most, n);
    }
    // In 150 m chunks a tile was reached by ten lamps on average and twelve at most, more than a draw
    // takes, and every pixel of it paid for four.
    EXPECT_LE(static_cast<double>(total) / tiles.size(), 2.5) << "lamps reaching a road tile, on average";
    EXPECT_LE(most, kMaxLocalLights) << "every lamp that reaches a tile is drawn on it";
}

TEST_F(WorldScenery, TheBoulevardHasItsDoubleYellowLineFromJunctionToJunction) {
    const float boulevardZ = WorldMap::Get().spawnPosition.z + 5.5f;
    float along = 0;
    for (const Box3& b : CityBoxes("MapLineYellow")) {
        if (std::fabs((b.lo.z + b.hi.z) / 2 - boulevardZ) < 1) along += b.hi.x - b.lo.x;
    }
    // Eleven blocks of 150 m, less the 12 m kept clear at each junction, in tiles of both lines.
    EXPECT_GT(along, 11 * (150 - 24) * 0.9f);
}

}  // namespace
}  // namespace nl::test
