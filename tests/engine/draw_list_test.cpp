// The draw list a camera's frame is drawn from, built headless from small scenes: which lights the
// camera keeps, which lights each draw takes, which items go to which pass, what casts into the shadow
// map and what a projector falls on. No GL is involved.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/render/shader_warmer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {
namespace {

std::shared_ptr<Material> MakeMaterial(const char* shader, int queue = 2000) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->renderQueue = queue;
    return m;
}

class DrawListScene : public ::testing::Test {
protected:
    DrawListScene() : scene("DrawListTest") {
        SceneObject* camObj = scene.CreateObject("Camera");
        camObj->transform.SetPosition({0, 2, -10});  // looking along +z
        cam = camObj->AddComponent<Camera>();
        cam->cullingMask = ~(1u << 5);
    }
    Light* AddLight(const char* name, LightType type, Vec3 pos, float range, float intensity = 1) {
        SceneObject* o = scene.CreateObject(name);
        o->transform.SetPosition(pos);
        if (type != LightType::Point) o->transform.SetRotation(Quat::Euler(90, 0, 0));  // pointing down
        auto* l = o->AddComponent<Light>();
        l->type = type;
        l->range = range;
        l->intensity = intensity;
        return l;
    }
    MeshRenderer* AddBox(const char* name, Vec3 pos, Vec3 size, std::shared_ptr<Material> m,
                         SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->transform.SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box(size);
        r->SetMaterial(std::move(m));
        return r;
    }
    const DrawItem* Item(const MeshRenderer* r) const {
        for (const auto& it : list.items)
            if (it.renderer == r) return &it;
        return nullptr;
    }
    size_t IndexOf(const MeshRenderer* r) const { return static_cast<size_t>(Item(r) - list.items.data()); }
    void Build(int w = 1280, int h = 720) {
        lights.Collect(scene);
        builder.Build(scene, lights, *cam, w, h, list);
    }

    Scene scene;
    Camera* cam = nullptr;
    SceneLights lights;
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListScene, ANightSceneSortsItsItemsLightsAndShadowsByPass) {
    Light* moon = AddLight("Moon", LightType::Directional, {0, 50, 0}, 0, 0.2f);
    moon->shadows = true;
    Light* lamp = AddLight("Lamp", LightType::Point, {-2, 3, 5}, 8);
    Light* behind = AddLight("LampBehind", LightType::Point, {0, 3, -60}, 8);
    Light* far = AddLight("LampFar", LightType::Point, {0, 3, 400}, 20);
    AddLight("LampOff", LightType::Point, {0, 3, 6}, 8, 0);
    Light* head = AddLight("HeadLamp", LightType::Spot, {0, 1, 25}, 10);

    auto paint = MakeMaterial("Standard");
    MeshRenderer* ground = AddBox("Ground", {0, -0.05f, 10}, {12, 0.1f, 60}, paint);
    MeshRenderer* car = AddBox("Car", {0, 0.6f, 5}, {1.8f, 1.2f, 4}, paint);
    MeshRenderer* wall = AddBox("Wall", {8, 1, 40}, {0.5f, 2, 90}, paint);
    MeshRenderer* glass = AddBox("Glass", {0, 1.3f, 5}, {1.6f, 0.4f, 2}, MakeMaterial("Transparent", 3000));
    MeshRenderer* sign = AddBox("Sign", {-3, 2, 12}, {1, 1, 0.1f}, MakeMaterial("Emissive"));
    MeshRenderer* hidden = AddBox("BehindTheCamera", {0, 1, -30}, {1, 1, 1}, paint);
    MeshRenderer* otherLayer = AddBox("OtherLayer", {0, 1, 8}, {1, 1, 1}, paint);
    otherLayer->gameObject->layer = 5;
    // A layer number past the last is on no layer, not on the one its low bits name (32 would read as 0).
    MeshRenderer* pastLast = AddBox("PastTheLastLayer", {1, 1, 8}, {1, 1, 1}, paint);
    pastLast->gameObject->layer = 32;
    // The car's blob shadow: falls on the ground, not on the car.
    SceneObject* blob = scene.CreateObject("Blob", car->gameObject);
    blob->transform.SetLocalPosition({0, 1, 0});
    blob->transform.SetRotation(Quat::Euler(90, 0, 0));
    auto* projector = blob->AddComponent<Projector>();
    projector->orthographicSize = 2.5f;
    projector->farClipPlane = 3;
    projector->material = MakeMaterial("Unlit");
    cam->gameObject->AddComponent<BlurEffect>()->blurSize = 4;

    Build(1920, 1080);

    std::vector<const Light*> seen;
    for (const LightInfo* l : list.viewLights) seen.push_back(l->light);
    EXPECT_EQ(seen, (std::vector<const Light*>{moon, lamp, head}))
        << "off, behind and far lamps are left out";
    (void)behind, (void)far;

    EXPECT_FALSE(Item(hidden)) << "outside the frustum";
    EXPECT_FALSE(Item(otherLayer)) << "a layer the camera does not draw";
    EXPECT_FALSE(Item(pastLast)) << "an out-of-range layer is not drawn as layer 0";
    ASSERT_TRUE(Item(ground) && Item(car) && Item(wall) && Item(glass) && Item(sign));
    EXPECT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.opaqueCount, 4u);
    EXPECT_LT(IndexOf(car), list.opaqueCount);
    EXPECT_GE(IndexOf(glass), list.opaqueCount) << "blended items follow the opaque ones";
    EXPECT_LT(IndexOf(car), IndexOf(wall)) << "near opaque draws first";

    const DrawItem& c = *Item(car);
    ASSERT_EQ(c.lightCount, 2) << "the moon and the lamp; the head lamp's range stops short of the car";
    EXPECT_EQ(c.lights[0]->light, moon) << "the shadow caster comes first";
    EXPECT_EQ(c.lights[1]->light, lamp);
    EXPECT_EQ(c.program, 2 * kLitPerCount + kLitShadow);
    const DrawItem& g = *Item(ground);
    EXPECT_EQ(g.lightCount, 3) << "the ground takes the lamp and the head lamp";
    EXPECT_EQ(Item(wall)->lightCount, 2) << "the moon and the head lamp; the lamp's pool stops short of it";
    EXPECT_EQ(Item(sign)->program, kUnlitProgram);
    EXPECT_EQ(Item(sign)->lightCount, 0);
    // A material that limits its lamps keeps the moon (the shadow caster) and its nearest lamps only.
    auto cabin = MakeMaterial("Standard");
    for (auto [cap, count] : {std::pair{0, 1}, {1, 2}, {5, 3}}) {
        cabin->SetFloat("_MaxLocalLights", static_cast<float>(cap));
        ground->materials = {cabin};
        Build(1920, 1080);
        ASSERT_TRUE(Item(ground));
        EXPECT_EQ(Item(ground)->lightCount, count) << cap << " lamps at most";
        EXPECT_EQ(Item(ground)->lights[0]->light, moon);
    }
    ground->materials = {paint};
    Build(1920, 1080);

    EXPECT_EQ(list.shadow.light, moon);
    std::vector<const MeshRenderer*> casters;
    for (const auto& s : list.shadow.casters) casters.push_back(s.renderer);
    EXPECT_NE(std::find(casters.begin(), casters.end(), car), casters.end());
    EXPECT_EQ(std::find(casters.begin(), casters.end(), ground), casters.end()) << "larger than the map";
    EXPECT_EQ(std::find(casters.begin(), casters.end(), glass), casters.end()) << "blended parts cast none";

    ASSERT_EQ(list.projectors.size(), 1u);
    std::vector<const MeshRenderer*> receivers;
    const ProjectorItem& p = list.projectors[0];
    for (unsigned k = p.firstReceiver; k < p.firstReceiver + p.receiverCount; ++k)
        receivers.push_back(list.items[list.receivers[k]].renderer);
    EXPECT_EQ(receivers, (std::vector<const MeshRenderer*>{ground, wall}))
        << "near opaque surfaces receive it; the car does not receive its own blob, the small sign is out of "
           "reach";
    EXPECT_EQ(p.blend, Blend::Darken);

    EXPECT_TRUE(list.effects.blur);
    EXPECT_FLOAT_EQ(list.effects.blurPixels, 6) << "4 px at 720 lines";
}

TEST_F(DrawListScene, ARowOfLampsGivesEachTileOnlyTheNearestFourThatReachIt) {
    AddLight("Moon", LightType::Directional, {0, 50, 0}, 0, 0.2f);
    std::vector<Light*> row;
    for (int i = 0; i < 8; ++i) row.push_back(AddLight("Lamp", LightType::Point, {2, 3, 2.0f * i}, 6));
    auto paint = MakeMaterial("Standard");
    MeshRenderer* near = AddBox("NearTile", {0, 0, 4}, {4, 0.1f, 8}, paint);
    MeshRenderer* farTile = AddBox("FarTile", {0, 0, 60}, {4, 0.1f, 8}, paint);
    Build();

    EXPECT_EQ(list.viewLights.size(), 9u);
    const DrawItem& n = *Item(near);
    ASSERT_EQ(n.lightCount, 1 + kMaxLocalLights);
    std::vector<const Light*> picked;
    for (int i = 1; i < n.lightCount; ++i) picked.push_back(n.lights[i]->light);
    // Over the tile and nearest the eye first: the lamps at z 0..6.
    EXPECT_EQ(picked, (std::vector<const Light*>{row[0], row[1], row[2], row[3]}));
    EXPECT_EQ(Item(farTile)->lightCount, 1) << "no lamp reaches the far tile";
    EXPECT_EQ(Item(farTile)->program, kLitPerCount);
}

// One merged mesh of three tiles (sub-meshes with bounds): each tile is culled and lit by its own box,
// not the whole mesh's, and keeps its index range.
TEST_F(DrawListScene, TilesOfOneMeshAreCulledAndLitEachByItsOwnBounds) {
    AddLight("Moon", LightType::Directional, {0, 50, 0}, 0, 0.2f);
    Light* lamp = AddLight("Lamp", LightType::Point, {0, 3, 5}, 6);
    auto strip = std::make_shared<Mesh>();
    std::vector<Mesh::SubMesh> tiles;
    for (float z : {4.0f, 40.0f, -40.0f}) {  // under the lamp, far ahead, behind the camera
        auto tile = Mesh::Box({4, 0.1f, 8});
        Mesh::SubMesh sm;
        sm.first = static_cast<unsigned>(strip->indices.size());
        sm.count = static_cast<unsigned>(tile->indices.size());
        strip->Append(*tile, {0, 0, z});
        sm.hasBounds = true;
        sm.min = tile->boundsMin() + Vec3{0, 0, z};
        sm.max = tile->boundsMax() + Vec3{0, 0, z};
        tiles.push_back(sm);
    }
    strip->subMeshes = tiles;
    SceneObject* o = scene.CreateObject("Strip");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = strip;
    r->SetMaterial(MakeMaterial("Standard"));
    Build();

    std::vector<const DrawItem*> parts;
    for (const auto& it : list.items)
        if (it.renderer == r) parts.push_back(&it);
    ASSERT_EQ(parts.size(), 2u) << "the tile behind the camera is culled";
    std::sort(parts.begin(), parts.end(), [](auto* a, auto* b) { return a->first < b->first; });
    EXPECT_EQ(parts[0]->first, 0u);
    EXPECT_EQ(parts[1]->first, strip->subMeshes[1].first);
    EXPECT_EQ(parts[0]->count, 36u);
    EXPECT_EQ(parts[1]->count, 36u);
    ASSERT_EQ(parts[0]->lightCount, 2) << "the moon and the lamp over it";
    EXPECT_EQ(parts[0]->lights[1]->light, lamp);
    EXPECT_EQ(parts[1]->lightCount, 1) << "the lamp does not reach the far tile";
    EXPECT_NEAR(parts[1]->centre.z, 40, 1e-3f);
    EXPECT_LT(parts[0]->depthBucket, parts[1]->depthBucket) << "each tile sorts by its own distance";
}

// Merged scenery gives its arrays up once the GPU holds them: the draw list must still see it where it
// was, with all its triangles; a mesh the game reads (not drawOnly) keeps its arrays.
TEST_F(DrawListScene, AMeshThatLeftItsArraysToTheGpuIsStillDrawnWhole) {
    auto paint = MakeMaterial("Standard");
    MeshRenderer* scenery = AddBox("Scenery", {3, 1, 20}, {4, 2, 6}, paint);
    MeshRenderer* car = AddBox("Car", {0, 1, 5}, {2, 1, 4}, paint);
    scenery->mesh->drawOnly = true;
    const Vec3 lo = scenery->mesh->boundsMin(), hi = scenery->mesh->boundsMax();
    const unsigned indices = scenery->mesh->indexCount();
    Build();
    ASSERT_TRUE(Item(scenery));
    const DrawItem before = *Item(scenery);

    scenery->mesh->ReleaseArrays();
    car->mesh->ReleaseArrays();
    EXPECT_TRUE(scenery->mesh->released());
    EXPECT_TRUE(scenery->mesh->vertices.empty() && scenery->mesh->indices.empty() &&
                scenery->mesh->normals.empty());
    EXPECT_FALSE(car->mesh->released());
    EXPECT_FALSE(car->mesh->vertices.empty()) << "a mesh the game may read keeps its arrays";
    EXPECT_TRUE(scenery->mesh->drawable());
    EXPECT_EQ(scenery->mesh->indexCount(), indices);
    EXPECT_EQ(scenery->mesh->boundsMin(), lo);
    EXPECT_EQ(scenery->mesh->boundsMax(), hi);

    // A fresh builder (no bounds kept from before) sees the released mesh as it was.
    DrawListBuilder fresh;
    lights.Collect(scene);
    fresh.Build(scene, lights, *cam, 1280, 720, list);
    const DrawItem* after = Item(scenery);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->count, before.count);
    EXPECT_EQ(after->centre, before.centre);
    EXPECT_FLOAT_EQ(after->radius, before.radius);
    EXPECT_TRUE(Item(car));
}

// The warm-up builds only the lit variants a scene's lights can ask for: every lit draw of the scene
// must fall inside that reach, and the reach must leave out what its lights never give.
TEST_F(DrawListScene, TheLightReachHoldsEveryLitDrawAndLeavesOutWhatTheLightsCannotGive) {
    auto paint = MakeMaterial("Standard");
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(AddBox("Box", {-6.0f + 2.5f * i, 0.5f, 3.0f * i}, {1, 1, 1}, paint));
    boxes[2]->receiveShadows = false;
    auto everyDrawInside = [&](LightReach reach) {
        Build();
        for (const DrawItem& it : list.items) {
            if (!it.lit()) continue;
            EXPECT_GE(it.lightCount, reach.fewest);
            EXPECT_LE(it.lightCount, reach.most);
            EXPECT_TRUE(!(it.program & kLitShadow) || reach.shadow);
        }
    };
    lights.Collect(scene);
    EXPECT_EQ(ReachOf(lights), (LightReach{0, 0, false})) << "no lights: only the unlit-by-lamps variant";
    everyDrawInside(ReachOf(lights));

    // A showroom: a key light with a shadow and two rims.
    Light* key = AddLight("Key", LightType::Directional, {0, 8, 0}, 0);
    key->shadows = true;
    AddLight("RimLeft", LightType::Point, {-3, 2, 3}, 5);
    AddLight("RimRight", LightType::Point, {3, 2, 3}, 5);
    lights.Collect(scene);
    EXPECT_EQ(ReachOf(lights), (LightReach{1, 3, true}));
    everyDrawInside(ReachOf(lights));

    // A night road: the moon and a row of lamps, more than a draw takes.
    key->shadows = false;
    for (int i = 0; i < 8; ++i) AddLight("Lamp", LightType::Point, {2, 3, 2.0f * i}, 6);
    lights.Collect(scene);
    const LightReach road = ReachOf(lights);
    EXPECT_EQ(road, (LightReach{1, 1 + kMaxLocalLights, false}));
    everyDrawInside(road);

    // Under that reach the warmer leaves out the shadowed and the lamp-less lit variants, and keeps
    // every other program. Four lights draw with the five-light program, so it has no step of its own.
    ShaderWarmer warmer;
    for (const ShaderWarmer::Step& step : warmer.plan()) {
        const bool lit = step.slot < kLitVariants;
        const int n = step.slot / kLitPerCount;
        EXPECT_NE(n, 4);
        EXPECT_EQ(ShaderWarmer::Uses(road, step), !lit || (!step.shadow && n >= 1 && n <= 5))
            << "slot " << step.slot;
    }
    EXPECT_FALSE(warmer.Done(road));
}

}  // namespace
}  // namespace nl
