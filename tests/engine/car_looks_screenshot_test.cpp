// The same car stock and customised (rims, paint, vinyl, stance, hood, spoiler, LEDs, tint) in the
// window at 1280x720: in the world under the chase camera and in a showroom-like room from three
// quarters front. The pictures are kept in the artefacts folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "app/modules.h"
#include "car/car_looks.h"
#include "car/starting_car.h"
#include "engine/game_loop.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

struct Shot : test::Picture {
    // Mean colour of a square around (x, y), y up like the screen.
    Vec3 Mean(Vec3 c, int half = 3) const {
        Vec3 s;
        int n = 0;
        for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
            for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = Px(x, y);
                s += Vec3{float(p[0]), float(p[1]), float(p[2])}, ++n;
            }
        return n ? s * (1.0f / n) : s;
    }
};


// The customised car: every look the garage sells, stored as the garage stores it.
void Customise() {
    Prefs::SetString("010CurrentRimID", "030");
    Prefs::SetString("010CurrentTireSizeID", "020");
    Prefs::SetColor("010CurrentRimColor", Color{0.95f, 0.72f, 0.25f, 1});
    Prefs::SetFloat("010CurrentRimMetallic", 1);
    Prefs::SetFloat("010CurrentRimSoftness", 0.95f);
    Prefs::SetString("010CurrentVinylType", "PlainVinyls");
    Prefs::SetString("010CurrentVinylName", "002");
    Prefs::SetColor("010CurrentVinylColor", Color{0.25f, 0.6f, 1.0f, 1});
    Prefs::SetFloat("010CurrentBodyMetallic", 0.5f);
    Prefs::SetColor("010CurrentHoodColor", Color{0.08f, 0.08f, 0.1f, 1});
    Prefs::SetFloat("010CurrentHoodSoftness", 0.9f);
    Prefs::SetColor("010CurrentSpoilerColor", Color{0.08f, 0.08f, 0.1f, 1});
    Prefs::SetColor("010CurrentRoofColor", Color{0.08f, 0.08f, 0.1f, 1});
    Prefs::SetFloat("010CurrentSpoilerSoftness", 0.9f);
    Prefs::SetString("010CurrentHoodID", "030");
    Prefs::SetString("010CurrentSpoilerID", "040");
    Prefs::SetFloat("010CurrentCamberValue", 9);
    Prefs::SetFloat("010CurrentSuspensionHeightValue", 0.04f);
    Prefs::SetInt("010CarLedEnabled", 1);
    Prefs::SetColor("010CurrentCarLedColor", Color{1.0f, 0.2f, 0.9f, 1});
    Prefs::SetColor("010CurrentWindowColor", Color{0.02f, 0.02f, 0.03f, 0.92f});
}

// A dark room with a tiled floor, two lamps and a camera at three quarters front, the car on show.
void BuildRoom(Scene& s) {
    RenderSettings::ambientSky = {0.16f, 0.17f, 0.22f, 1};
    RenderSettings::ambientGround = {0.05f, 0.05f, 0.06f, 1};
    auto floor = std::make_shared<Material>();
    floor->shader = "Standard";
    floor->SetColor({0.22f, 0.22f, 0.24f, 1});
    floor->SetFloat("_Glossiness", 0.5f);
    SceneObject* ground = s.CreateObject("Floor");
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Plane(30, 30, 6);
    r->SetMaterial(floor);
    for (auto [pos, intensity] : {std::pair{Vec3{-3, 4, 3}, 2.2f}, std::pair{Vec3{3.5f, 3.5f, -2}, 1.6f}}) {
        SceneObject* lamp = s.CreateObject("Lamp");
        lamp->transform.SetPosition(pos);
        auto* l = lamp->AddComponent<Light>();
        l->intensity = intensity;
        l->range = 14;
        l->color = {1, 0.95f, 0.88f, 1};
    }
    SceneObject* spawn = s.CreateObject("Spawn");
    spawn->transform.SetPosition({0, 0.02f, 0});
    TheManager::CreateCarForGamePlay(&spawn->transform);
    if (auto* rb = TheManager::carObject->GetComponent<Rigidbody>()) rb->isKinematic = true;
    SceneObject* eye = s.CreateObject("ShowCamera");
    eye->transform.SetPosition({-4.2f, 1.6f, 4.6f});
    eye->transform.LookAt({0, 0.55f, 0.2f});
    auto* cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 42;
    cam->depth = 10;
}

class GameScreenshotCarLooks : public ::testing::Test {
protected:
    void SetUp() override {
        test::OpenScreenshotWindow(backend, 1280, 720, "Nightline car looks screenshot test",
                                   "render_screenshot_xvfb");
        if (!backend) return;
        RegisterAllModules();
        SceneManager::RegisterBuilder("LooksRoom", BuildRoom);
    }
    void TearDown() override {
        SceneManager::Unload();
        backend.reset();
    }
    // Opens the scene on the profile as it stands and keeps its picture as `name`.
    Shot View(const char* scene, const std::string& name, int frames) {
        Time::Reset();
        loop.Reset();
        SceneManager::LoadSceneNow(scene);
        test::RunWindowFrames(*backend, loop, frames, 2);
        Shot img{test::ShootWindow(*backend, name)};
        EXPECT_EQ(img.w, 1280);
        // Where the car's parts are on this screen, read while the scene is still open.
        SceneObject* show = SceneManager::current()->Find("ShowCamera");
        Camera* cam = show ? show->GetComponent<Camera>() : Camera::main();
        const Transform& car = TheManager::carObject->transform;
        rimPx = cam->WorldToScreenPoint(car.Find("Wheels/FL")->position() + car.right() * -0.12f +
                                        car.forward() * 0.12f);
        doorPx = cam->WorldToScreenPoint(car.TransformPoint({-0.87f, 0.5f, 0.3f}));
        tailPx = cam->WorldToScreenPoint(car.TransformPoint({0, 0.42f, -1.97f}));
        wingPx = cam->WorldToScreenPoint(car.TransformPoint({-0.75f, 1.19f, -1.75f}));
        return img;
    }
    test::TempProfile profile;
    std::unique_ptr<Backend> backend;
    GameLoop loop;
    Vec3 rimPx, doorPx, tailPx, wingPx;
};

float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

TEST_F(GameScreenshotCarLooks, TheCustomisedCarLooksSoInTheWorldAndTheShowroom) {
    EnsureStartingCar();
    const Shot roomStock = View("LooksRoom", "car_looks_room_stock", 20);
    const Vec3 rim0 = rimPx, door0 = doorPx, wing0 = wingPx;
    const Shot worldStock = View("Freeroam", "car_looks_world_stock", 90);
    const Vec3 worldTail = tailPx;
    Customise();
    const Shot room = View("LooksRoom", "car_looks_room_custom", 20);
    const Shot world = View("Freeroam", "car_looks_world_custom", 90);

    // The paint: the stock red gives way to the blue vinyl, in both views.
    const Vec3 d0 = roomStock.Mean(door0, 4), d1 = room.Mean(doorPx, 4);
    EXPECT_GT(d0.x, d0.z + 20) << "the stock car is red";
    EXPECT_GT(d1.z, d1.x + 20) << "the customised car wears its blue vinyl";
    const Vec3 a0 = worldStock.Mean(worldTail, 8), a1 = world.Mean(tailPx, 8);
    EXPECT_GT(a1.z - a1.x, a0.z - a0.x + 20)
        << "the world car wears the same paint: " << a0.x << "," << a0.z << " then " << a1.x << "," << a1.z;
    // The gold rims and the wing over the tail read as something else than the stock car there.
    EXPECT_GT(Distance(roomStock.Mean(rim0, 2), room.Mean(rimPx, 2)), 20) << "the rim looks as it did";
    EXPECT_GT(Distance(roomStock.Mean(wing0, 2), room.Mean(wingPx, 2)), 20) << "no wing over the tail";
}

// Close to the front wheel, the four rim styles of the rim table read as four different wheels.
TEST_F(GameScreenshotCarLooks, RimsThatDifferByIDLookDifferent) {
    EnsureStartingCar();
    View("LooksRoom", "car_looks_rim_warmup", 5);
    const Transform& car = TheManager::carObject->transform;
    const Vec3 centre = car.Find("Wheels/FL")->position();
    SceneObject* eye = SceneManager::current()->Find("ShowCamera");
    eye->transform.SetPosition(centre - car.right() * 1.6f + car.forward() * 0.3f + Vec3{0, 0.15f, 0});
    eye->transform.LookAt(centre);
    Camera* cam = eye->GetComponent<Camera>();
    const Vec3 c = cam->WorldToScreenPoint(centre);
    const float px = (cam->WorldToScreenPoint(centre + car.up() * 0.22f) - c).Magnitude();
    ASSERT_GT(px, 60) << "the wheel is too small on screen to judge";
    std::vector<std::vector<Vec3>> looks;
    for (const char* id : {"010", "020", "030", "040"}) {
        TheManager::currentRimID = id;
        TheManager::InstantiateCurrentRims(TheManager::scp);
        test::RunWindowFrames(*backend, loop, 3, 1);
        Shot img{test::ShootWindow(*backend, std::string("car_looks_rim_") + id)};
        ASSERT_FALSE(img.px.empty());
        std::vector<Vec3> disc;
        for (float f = 0.2f; f < 0.95f; f += 0.15f)
            for (int k = 0; k < 36; ++k) {
                const float a = 2 * kPi * k / 36;
                disc.push_back(img.Mean(c + Vec3{std::cos(a), std::sin(a), 0} * (f * px), 1));
            }
        looks.push_back(disc);
    }
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            int differ = 0;
            for (size_t k = 0; k < looks[i].size(); ++k) differ += Distance(looks[i][k], looks[j][k]) > 25;
            EXPECT_GT(differ, static_cast<int>(looks[i].size()) / 8)
                << "rim " << i << " and rim " << j << " look alike";
        }
}

}  // namespace
}  // namespace nl
