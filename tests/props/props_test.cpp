// World props: ping-pong platforms, spin rates on every clock, timed removal, lamp flares, the
// exhaust spawner, the shadow and layer editors and the height-map terrain.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "props/lamp_effects.h"
#include "props/mesh_from_height_map.h"
#include "props/movers.h"
#include "props/road_reset.h"
#include "props/scene_utilities.h"

namespace nl {
namespace {

class Props : public ::testing::Test {
protected:
    void SetUp() override { Load("PropsTest"); }
    // Also called in the middle of a test to change the scene name. It repoints the scene member
    // and resets the clock, so pointers and times taken before the call no longer apply.
    void Load(const std::string& name) {
        RegisterAllModules();
        TheManager::Reset();
        Time::Reset();
        Time::fixedDeltaTime = 0.02f;
        Time::timeScale = 1;
        loop.Reset();
        SceneManager::RegisterBuilder(name, [](Scene&) {});
        scene = &SceneManager::LoadSceneNow(name);
    }
    void TearDown() override {
        SceneManager::Unload();
        Time::Reset();
        TheManager::Reset();
    }
    // Builds an object from template JSON, as content would spawn it.
    SceneObject* Spawn(const nlohmann::json& tpl) {
        return Resources::Build(tpl, "test prop", *scene, nullptr);
    }
    void RunFor(float seconds, float frame = 1 / 60.f) {
        // Measured on unscaled time because some tests set the time scale to 0, where a scaled
        // clock would never reach the end. The small margin in the loop keeps float rounding from
        // adding one more frame.
        const float end = Time::unscaledTime + seconds;
        while (Time::unscaledTime + 1e-5f < end) loop.Frame(frame);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Props, PlatformRisesForThreeSecondsFallsBackAndRepeats) {
    SceneObject* p = Spawn(
        {{"name", "Platform"},
         {"position", {2, 1, 0}},
         {"components", {{{"type", "PlatformMover"}, {"moveDistance", {0, 4, 0}}, {"movingTime", 2}}}}});
    struct Beat {
        float at, y;
    };
    // movingTime is 2, yet a leg takes 3 seconds: up from y 1 to 5 by 3 s, down again by 6 s. The
    // beats at 1.5 and 4.5 s catch the platform halfway, at y 3, once in each direction.
    for (auto b : {Beat{1.5f, 3}, {3, 5}, {4.5f, 3}, {6, 1}, {9, 5}, {12, 1}}) {
        // Runs up to an absolute time, so the overshoot of one beat does not add to the next. The
        // beats must therefore stay in rising order.
        RunFor(b.at - Time::unscaledTime);
        EXPECT_NEAR(p->transform.localPosition().y, b.y, 0.1f) << "at " << b.at << " s";
        EXPECT_NEAR(p->transform.localPosition().x, 2, 1e-4f);
    }
}

TEST_F(Props, SpinsRunAtTheirRatesOnTheirClocks) {
    // A kinematic body on the physics clock: 0.7 of its velocity.
    SceneObject* r = Spawn({{"name", "Rotor"},
                            {"components",
                             {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                              {{"type", "BoxCollider"}},
                              {{"type", "RigidbodyRotator"}, {"velocity", {0, 100, 0}}}}}});
    // Frames as long as the physics step. 100 * 0.7 is 70 degrees a second, so half a second gives
    // 35; the tolerance of 0.8 is less than the 1.4 degrees of a single step.
    RunFor(0.5f, 0.02f);
    EXPECT_NEAR(r->transform.eulerAngles().y, 35, 0.8f) << "70 degrees a second about y";

    struct Case {
        bool local, unscaled;
        float paused;  // degrees turned in one second at time scale 0
    };
    // Either flag alone keeps the spinner turning while time stands still; it stops only with both
    // off. At 30 degrees a second a frame turns it half a degree, so the tolerance of 0.6 allows
    // for one frame.
    for (auto c : {Case{false, false, 0}, {false, true, 30}, {true, false, 30}, {true, true, 30}}) {
        SceneObject* o = scene->CreateObject("Spinner");
        auto* s = o->AddComponent<RotateSceneObject>();
        s->rot_speed = {0, 30, 0};
        s->local = c.local;
        s->useUnscaledTime = c.unscaled;
        Time::timeScale = 0;
        RunFor(1);
        EXPECT_NEAR(o->transform.eulerAngles().y, c.paused, 0.6f)
            << "local " << c.local << " unscaled " << c.unscaled;
        Time::timeScale = 1;
        RunFor(1);
        // The angle carries on from the paused second: a spinner that turned 30 degrees there now
        // stands at 60, one that stood still at 30.
        EXPECT_NEAR(o->transform.eulerAngles().y, c.paused + 30, 0.6f) << "running again";
        scene->Destroy(o);
    }
}

// The speed is in degrees per physics step, not per second: the same 0.2 seconds turn the fan
// about 10 degrees at a step of 0.02 and about 20 at 0.01.
TEST_F(Props, BasicTurnerTurnsPerPhysicsStep) {
    for (float step : {0.02f, 0.01f}) {
        Time::fixedDeltaTime = step;
        SceneObject* o = scene->CreateObject("Fan");
        o->AddComponent<BasicTurner>()->speed = 1;
        const float start = Time::fixedTime;
        RunFor(0.2f, 0.02f);
        // Counts the steps that really ran, since rounding can put one more or one less into the
        // interval. The angle is checked against this count, and the count itself may be off by
        // one.
        const float steps = std::round((Time::fixedTime - start) / step);
        EXPECT_NEAR(o->transform.eulerAngles().x, steps, 0.05f) << "one degree a step at " << step;
        EXPECT_NEAR(steps, 0.2f / step, 1.01f);
        scene->Destroy(o);
        // A zero-length frame lets the loop run once after the Destroy, before the next pass
        // changes the step.
        loop.Frame(0);
    }
}

TEST_F(Props, TimedRemovals) {
    SceneObject* now = Spawn({{"name", "Now"}, {"components", {{{"type", "TimedDestroyer"}, {"time", 0}}}}});
    SceneObject* later =
        Spawn({{"name", "Later"}, {"components", {{{"type", "TimedDestroyerMultiple"}, {"time", 1}}}}});
    Spawn({{"name", "Blast"}, {"components", {{{"type", "bomsphere"}}}}});
    loop.Frame(1 / 60.f);
    // Looked up by name, because a pointer to a removed object must not be followed.
    EXPECT_EQ(scene->Find("Now"), nullptr) << "time 0: gone at the end of the first frame";
    (void)now;
    // With whole frames the checks fall at about 0.47, 0.57 and 1.07 seconds. The blast is due
    // about 0.52 s in and the one-second timer shortly after 1 s, so each is seen on both sides of
    // its moment.
    RunFor(0.45f);
    EXPECT_NE(scene->Find("Blast"), nullptr);
    RunFor(0.1f);
    EXPECT_EQ(scene->Find("Blast"), nullptr) << "half a second after its first frame";
    EXPECT_NE(scene->Find("Later"), nullptr);
    (void)later;
    RunFor(0.5f);
    EXPECT_EQ(scene->Find("Later"), nullptr);
}

TEST_F(Props, LampFlaresFadeWithTheSquaredCameraDistance) {
    struct Case {
        float sb, d, brightness;
    };
    // Brightness is the base less distance squared over 70, and not below 0. At distance 5 that is
    // 1 - 25/70, about 0.643; 8.37 squared is just over 70, which is where a base of 1 goes dark.
    // A base of 2 gives 1.643, so there is no cap at 1.
    for (auto c : {Case{1, 0, 1}, {1, 5, 1 - 25 / 70.f}, {1, 8.37f, 0}, {1, 20, 0}, {2, 5, 2 - 25 / 70.f}})
        EXPECT_NEAR(FlareBrightness(c.sb, c.d), c.brightness, 1e-3f) << c.d;

    SceneObject* camera = scene->CreateObject("Camera");
    SceneObject* pivot = scene->CreateObject("Pivot");
    camera->transform.SetPosition({0, 0, 5});
    TheManager::cameraPosition = &camera->transform;
    FrontLens::pivot = RearLensFlare::pivot = &pivot->transform;
    auto flare = [&](bool front) {
        SceneObject* o = scene->CreateObject(front ? "Head" : "Rear");
        // The flare gets its brightness before the lens component joins it, as that value is the
        // base the lens works from.
        o->AddComponent<LensFlare>()->brightness = 1;
        if (front)
            o->AddComponent<FrontLens>();
        else
            o->AddComponent<RearLensFlare>();
        return o->GetComponent<LensFlare>();
    };
    LensFlare* head = flare(true);
    LensFlare* rear = flare(false);
    TheManager::currentHeadLensFlareStrenght = 0.5f;
    loop.Frame(1 / 60.f);
    // Both flares are 5 from the camera at 0.643, but only the head flare is scaled by the
    // head-light strength, to about 0.321.
    EXPECT_NEAR(head->brightness, (1 - 25 / 70.f) * 0.5f, 1e-3f);
    EXPECT_NEAR(rear->brightness, 1 - 25 / 70.f, 1e-3f);
    TheManager::currentHeadLensFlareStrenght = 0;
    camera->transform.SetPosition({0, 0, 1});
    loop.Frame(1 / 60.f);
    EXPECT_EQ(head->brightness, 0) << "no head-light strength: off at any distance";
    // At distance 1 the result is 1 - 1/70, about 0.986. The flare stood at 0.643 a frame earlier,
    // so each frame starts from the base brightness and not from the last result.
    EXPECT_GT(rear->brightness, 0.98f);
    // The pivots are static and point into this test's scene, so they are cleared before it is
    // unloaded.
    FrontLens::pivot = RearLensFlare::pivot = nullptr;
}

TEST_F(Props, ExhaustPuffsSpawnUnderTheCarButNeverInTheGarage) {
    for (const char* sceneName : {"MainGarage", "Freeroam"}) {
        Load(sceneName);
        SceneObject* car = scene->CreateObject("Car");
        SceneObject* chassis = scene->CreateObject("Chassis", car);
        // The offset sets the chassis origin about 0.41 away from the car's. A puff given the
        // pipe's local position under the chassis would miss the pipe by that much, and the
        // distance check below would catch it.
        chassis->transform.SetLocalPosition({0, 0.4f, 0.1f});
        auto* controller = car->AddComponent<VehicleController>();
        controller->chassis = chassis;
        TheManager::carObject = car;
        TheManager::carController = controller;
        SceneObject* pipe = scene->CreateObject("Exhaust", car);
        pipe->transform.SetLocalPosition({0.5f, 0.3f, -2});
        auto* spawner = pipe->AddComponent<ExhaustParticleSpawner>();
        spawner->exhaustParticle = &Resources::Load("Props/ExhaustPuff");
        spawner->CallOperation("SpawnParticle");
        const bool garage = std::string(sceneName) == "MainGarage";
        // The two children are the chassis and the exhaust pipe made above.
        EXPECT_EQ(car->transform.childCount(), 2) << sceneName << ": nothing lands on the car root";
        EXPECT_EQ(chassis->transform.childCount(), garage ? 0 : 1) << sceneName;
        if (!garage) {
            Transform* puff = chassis->transform.GetChild(0);
            EXPECT_NEAR(Vec3::Distance(puff->position(), pipe->transform.position()), 0, 1e-4f);
        }
        TheManager::carObject = nullptr;
        TheManager::carController = nullptr;
    }
}

TEST_F(Props, ShadowAndLayerEditorsActOnTheirTimingRule) {
    SceneObject* root =
        Spawn({{"name", "Course"},
               {"components",
                {{{"type", "MeshShadowEditor"},
                  {"editCastingShadows", false},
                  {"castShadows", false},
                  {"editReceivingShadows", true},
                  {"receiveShadows", false}},
                 {{"type", "LayerEditor"}, {"layerNo", 9}, {"callManually", true}}}},
               {"children",
                {{{"name", "Ramp"}, {"components", {{{"type", "MeshRenderer"}}}}},
                 {{"name", "Off"}, {"active", false}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
    // Checked before a frame has run, so the edit must happen while the object is built. Passing
    // true takes in the inactive child as well.
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_TRUE(r->castShadows) << "casting not edited: left as authored";
        EXPECT_FALSE(r->receiveShadows) << "receiving edited on creation";
    }
    loop.Frame(1 / 60.f);
    EXPECT_EQ(root->FindChild("Ramp")->layer, 0) << "called manually: nothing yet";
    root->GetComponent<LayerEditor>()->EditLayers();
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(root->FindChild("Ramp")->layer, 9);
    EXPECT_EQ(root->FindChild("Off")->layer, 9);
    // How the challenges add it at run time.
    auto* e = root->AddComponent<MeshShadowEditor>();
    // Both values are the opposite of what the renderers hold now, so the checks below pass only
    // if this second editor wrote them.
    e->callManually = e->editCastingShadows = e->editReceivingShadows = true;
    e->castShadows = false;
    e->receiveShadows = true;
    e->EditRenderers();
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_FALSE(r->castShadows);
        EXPECT_TRUE(r->receiveShadows);
    }
}

TEST_F(Props, HeightMapBuildsOneVertexPerPixelAndTwoTrianglesPerQuad) {
    SceneObject* o = scene->CreateObject("Terrain");
    o->transform.SetPosition({10, 0, 20});
    auto* m = o->AddComponent<MeshFromHeightMap>();
    m->MaxHeight = 30;
    m->HeightMap = Texture::Solid(2, 2, 0, 0, 0);
    // Four bytes a pixel, so index 12 is the first byte of pixel 3. That byte alone at 255 is
    // enough for the full height.
    m->HeightMap->pixels[3 * 4] = 255;  // pixel 3 (column 1, row 1) is white
    loop.Frame(1 / 60.f);
    ASSERT_TRUE(m->thisMesh);
    EXPECT_EQ(m->VertCount, 4);
    // Vertices are numbered row by row, row * 2 + column, and the two triangles share the diagonal
    // from vertex 0 to 3.
    EXPECT_EQ(m->tris, (std::vector<unsigned>{2, 0, 3, 0, 1, 3}));
    EXPECT_FLOAT_EQ(m->verts[3].y, 30) << "white lifts to MaxHeight";
    EXPECT_FLOAT_EQ(m->verts[0].y, 0);
    // Column c runs along z, row r along x, centred on the object wherever it stands.
    Vec3 world = o->transform.TransformPoint(m->verts[2]);  // c 0, r 1
    // With 2 pixels a side the centring offset is 1: row 1 lands at x 10 and column 0 at z 19.
    EXPECT_FLOAT_EQ(world.x, 10 - 1 + 1);
    EXPECT_FLOAT_EQ(world.z, 20 - 1 + 0);
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->mesh, m->thisMesh);
    EXPECT_EQ(m->thisMesh->indices.size(), 6u);
    m->HeightMap->pixels[3 * 4] = 0;
    m->RebuildTerrain = true;
    loop.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(m->verts[3].y, 0) << "rebuilt from the changed map";
    // Still six indices: a rebuild starts its lists afresh and does not append to the old ones.
    EXPECT_EQ(m->tris.size(), 6u);

    // The content terrain loads its map.
    SceneObject* hill = Resources::Instantiate(Resources::Load("Props/Hill"), nullptr, scene);
    loop.Frame(1 / 60.f);
    EXPECT_EQ(hill->GetComponent<MeshFromHeightMap>()->VertCount, 32 * 32);
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// A crate on a floor, with the road along +x at z = 5.
class RoadResetCrate : public Props {
protected:
    void SetUp() override {
        // The base set-up comes first, as it makes the scene the floor and crate go into.
        Props::SetUp();
        SceneObject* floor = scene->CreateObject("Floor");
        // One unit thick and centred at -0.5, so the top of the floor is at y 0.
        floor->transform.SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
        crate = scene->CreateObject("Crate");
        crate->AddComponent<BoxCollider>()->size = {2, 1, 4};
        crate->AddComponent<Rigidbody>()->mass = 1000;
        reset = crate->AddComponent<RoadReset>();
        // Keeps the x it is asked about and moves z to 5, so a reset crate shows both where it
        // came from and that it was moved.
        reset->roadAt = [](const Vec3& near, RoadPose& pose) {
            pose = {{near.x, 0, 5}, {1, 0, 0}};
            return true;
        };
    }
    SceneObject* crate = nullptr;
    RoadReset* reset = nullptr;
};

TEST_F(RoadResetCrate, OnItsRoofForAFewSecondsItIsPutBackOnTheRoadFacingAlongIt) {
    // Upside down at half its height, so the roof already rests on the floor, 35 units from the
    // road.
    crate->transform.SetPositionAndRotation({10, 0.5f, -30}, Quat::AngleAxis(180, Vec3::Forward()));
    // The wait before a reset lies between 2.5 and 3.5 seconds; these two runs bracket it.
    RunFor(2.5f);
    EXPECT_EQ(reset->resets, 0) << "a moment on the roof is left alone";
    EXPECT_LT(crate->transform.up().y, 0);
    RunFor(1);
    EXPECT_EQ(reset->resets, 1);
    RunFor(1);
    EXPECT_GT(crate->transform.up().y, 0.99f);
    EXPECT_GT(crate->transform.forward().x, 0.99f);
    EXPECT_NEAR(crate->transform.position().z, 5, 0.01f);
    EXPECT_NEAR(crate->transform.position().x, 10, 0.01f);
}

TEST_F(RoadResetCrate, FallenBelowTheGroundItIsPutBackAtOnceAndWithoutARoadItStays) {
    // Below the underside of the floor at -1, so nothing holds the crate up. The 0.05 seconds are
    // far too short for the roof rule to be what resets it.
    crate->transform.SetPosition({3, -5.5f, 0});
    RunFor(0.05f);
    EXPECT_EQ(reset->resets, 1);
    EXPECT_GT(crate->transform.position().y, 0);
    reset->roadAt = nullptr;
    // Without a road lookup the call reports failure and the count stays as it was.
    EXPECT_FALSE(reset->ResetToRoad());
    EXPECT_EQ(reset->resets, 1);
}

}  // namespace
}  // namespace nl
