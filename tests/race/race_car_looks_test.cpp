// The race cars' looks: the player's car as the garage fitted it, the opponents other models in their
// own paints, the wheels turning in the body's arches, and none of it touching the race physics.
#include "race/race_car_looks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/modules.h"
#include "car/car_looks.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "race/car_engine.h"
#include "race/ui_manager.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

constexpr const char* kCars[4] = {"Player", "Blue", "Yellow", "Green"};

// The player owns and drives "050" with other rims, a hood, a paint of their own and a low, cambered stance.
void OwnAFittedCar() {
    EnsureStartingCar();
    WriteCarSetUpValues(LoadStockCarProperties("050"));
    Prefs::SetInt("050", 1);
    Prefs::SetString("CurrentCarID", "050");
    Prefs::SetString("050CurrentRimID", "080");
    Prefs::SetString("050CurrentHoodID", "030");
    Prefs::SetColor("050CurrentBodyColor", {0.1f, 0.7f, 0.3f, 1});
    Prefs::SetFloat("050CurrentCamberValue", 8);
    Prefs::SetFloat("050CurrentSuspensionHeightValue", 0.05f);
}

class RaceLooks : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllModules(); }
    void TearDown() override {
        Input::SetAxis("Vertical", 0);
        SceneManager::Unload();
    }
    Scene& Race() {
        Time::Reset();
        loop.Reset();
        return SceneManager::LoadSceneNow("Race");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.0f);
    }
    static SceneObject* ModelOf(Scene& s, const char* car) {
        SceneObject* o = s.Find(car);
        return o ? o->FindChild("Model") : nullptr;
    }
    GameLoop loop;
};

TEST_F(RaceLooks, ThePlayerRacesTheGaragesCarAsFittedAndTheOthersOtherModelsInTheirPaints) {
    test::TempProfile profile;
    OwnAFittedCar();
    Scene& s = Race();
    Frames(2);
    SceneObject* player = ModelOf(s, "Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetComponent<StockCarProperties>()->carID, "050");
    EXPECT_EQ(player->FindChild("Wheels/FL/Rim")->GetComponent<PartProperties>()->partNo, "080");
    EXPECT_TRUE(player->FindChild("Body/Parts/Hood"));
    auto* stance = player->GetComponent<CarStance>();
    ASSERT_TRUE(stance);
    EXPECT_FLOAT_EQ(stance->camber, 8);
    EXPECT_NEAR(stance->bodyOffset, 0.05f - 0.12f, 1e-5);
    auto* shell = player->FindChild("Body/Shell")->GetComponent<MeshRenderer>();
    EXPECT_EQ(shell->materials[kBodyPaint], TheManager::carMainMaterial) << "the garage's paint, shared";
    const Color paint = shell->materials[kBodyPaint]->color();
    EXPECT_NEAR(paint.g, 0.7f, 1e-4);

    // The opponents: the first of the race's list that are not the player's car, each in its paint,
    // with rims and glass of their own rather than the player's.
    const char* expected[3] = {"030", "060", "020"};
    const char* paints[3] = {"Race/Materials/CarBlue", "Race/Materials/CarYellow", "Race/Materials/CarGreen"};
    for (int k = 0; k < 3; ++k) {
        SceneObject* m = ModelOf(s, kCars[k + 1]);
        ASSERT_TRUE(m) << kCars[k + 1];
        const auto* record = m->GetComponent<StockCarProperties>();
        EXPECT_EQ(record->carID, expected[k]) << kCars[k + 1];
        auto* r = m->FindChild("Body/Shell")->GetComponent<MeshRenderer>();
        EXPECT_EQ(r->materials[kBodyPaint], Material::Load(paints[k])) << kCars[k + 1];
        EXPECT_EQ(r->materials[kHood], Material::Load(paints[k])) << kCars[k + 1];
        EXPECT_NE(r->materials[kWindows], TheManager::windowMat) << kCars[k + 1];
        auto* rim = m->FindChild("Wheels/FL/Rim")->GetComponent<MeshRenderer>();
        EXPECT_NE(rim->materials[0], TheManager::rimMat) << kCars[k + 1];
        EXPECT_EQ(rim->materials[0]->color().r, record->stockRimColor.r) << kCars[k + 1];
        EXPECT_EQ(m->FindChild("Wheels/FL/Rim")->GetComponent<PartProperties>()->partNo, record->stockRimID);
        EXPECT_FLOAT_EQ(m->GetComponent<CarStance>()->camber, 0)
            << "the player's stance stays on the player's car";
    }
    // A tail lamp lights with its own car's brakes only.
    CarEngine* blue = s.Find("Blue")->GetComponent<CarEngine>();
    auto lamps = [&](const char* car) {
        return ModelOf(s, car)->FindChild("Body/Shell")->GetComponent<MeshRenderer>()->materials[kTailLights];
    };
    const float idle = lamps("Player")->GetFloat("_Intensity");
    blue->brakeEffects->SetActive(true);
    EXPECT_GT(lamps("Blue")->GetFloat("_Intensity"), idle);
    EXPECT_EQ(lamps("Player")->GetFloat("_Intensity"), idle);
    blue->brakeEffects->SetActive(false);
    EXPECT_EQ(lamps("Blue")->GetFloat("_Intensity"), idle);
}

TEST_F(RaceLooks, OpponentModelsSkipThePlayersCarAndRepeats) {
    struct Case {
        const char* player;
        std::vector<std::string> preferred;
        std::vector<std::string> out;
    };
    for (const auto& c :
         {Case{"050", {"050", "030", "060", "020"}, {"030", "060", "020"}},
          Case{"010", {"050", "030", "060", "020"}, {"050", "030", "060"}},
          Case{"030", {"030", "030", "020", "020", "040"}, {"020", "040"}}, Case{"010", {}, {}}})
        EXPECT_EQ(OpponentModels(c.player, c.preferred, 3), c.out) << c.player;
}

// Every visible wheel rides on its race wheel collider, and at rest on the grid its centre is where the
// body's arch is: the stretch puts each model's arches round the race car's wheels.
TEST_F(RaceLooks, TheWheelsTurnInTheBodysArchesOnTheRaceWheels) {
    test::TempProfile profile;
    Scene& s = Race();
    Frames(180);
    for (const char* name : kCars) {
        SceneObject* car = s.Find(name);
        SceneObject* model = ModelOf(s, name);
        ASSERT_TRUE(model) << name;
        Transform* shell = model->transform.Find("Body/Shell");
        const CarBodyShape& shape = model->FindChild("Body")->GetComponent<CarBody>()->shape;
        for (const char* w : {"FL", "FR", "RL", "RR"}) {
            Transform* mount = model->transform.Find(std::string("Wheels/") + w);
            auto* collider = car->FindChild(std::string("Wheels/") + w)->GetComponent<WheelCollider>();
            Vec3 p;
            Quat q;
            collider->GetWorldPose(p, q);
            EXPECT_LT(Vec3::Distance(mount->position(), p), 1e-3f) << name << " " << w;
            // In the shell's own (unstretched) frame: at the arch's height and axle.
            const Vec3 local = shell->InverseTransformPoint(mount->position());
            const float axle = (w[0] == 'F' ? 0.5f : -0.5f) * shape.wheelbase;
            EXPECT_NEAR(local.z, axle, 0.02f) << name << " " << w;
            EXPECT_NEAR(local.y, shape.wheelRadius, 0.02f) << name << " " << w;
        }
    }
    // Driving, the wheels keep to the colliders: steering and suspension move them, not the body.
    Input::SetAxis("Vertical", 1);
    Frames(60 * 20);
    SceneObject* player = s.Find("Player");
    Transform* fl = player->transform.Find("Model/Wheels/FL");
    Vec3 p;
    Quat q;
    player->FindChild("Wheels/FL")->GetComponent<WheelCollider>()->GetWorldPose(p, q);
    EXPECT_LT(Vec3::Distance(fl->position(), p), 1e-3f);
    EXPECT_GT(player->GetComponent<CarEngine>()->GetCurrentKPH(), 30);
}

// The looks add nothing the physics sees: no body, collider or wheel collider in a model, and a race
// with the starting car and one with a fitted, lowered car of another model drive the same, frame by
// frame, to the last bit.
TEST_F(RaceLooks, TheLooksLeaveTheRacePhysicsAlone) {
    auto run = [&](bool fitted) {
        test::TempProfile profile;
        if (fitted) OwnAFittedCar();
        Scene& s = Race();
        for (const char* name : kCars) {
            SceneObject* m = ModelOf(s, name);
            EXPECT_TRUE(m->GetComponentsInChildren<Collider>(true).empty()) << name;
            EXPECT_TRUE(m->GetComponentsInChildren<Rigidbody>(true).empty()) << name;
            EXPECT_TRUE(m->GetComponentsInChildren<WheelCollider>(true).empty()) << name;
        }
        std::vector<float> poses;
        Input::SetAxis("Vertical", 1);
        for (int i = 0; i < 60 * 20; ++i) {
            if (i == 60 * 15) Input::SetAxis("Horizontal", 0.4f);
            Frames(1);
            for (CarEngine* c : s.FindComponent<UiManager>()->car) {
                const Vec3 p = c->transform->position(), v = c->body()->velocity();
                const Quat r = c->transform->rotation();
                poses.insert(poses.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w, v.x, v.y, v.z, c->rpm});
            }
        }
        Input::SetAxis("Vertical", 0);
        Input::SetAxis("Horizontal", 0);
        SceneManager::Unload();
        return poses;
    };
    const std::vector<float> plain = run(false), fitted = run(true);
    ASSERT_EQ(plain.size(), fitted.size());
    size_t first = 0;
    while (first < plain.size() && std::memcmp(&plain[first], &fitted[first], sizeof(float)) == 0) ++first;
    EXPECT_EQ(first, plain.size()) << "the races part at frame " << first / (4 * 11);
}

// A race whose opponent list names no car, or too few besides the player's, is refused by name.
TEST_F(RaceLooks, ABrokenOpponentListIsRefusedNamingTheField) {
    namespace fs = std::filesystem;
    test::TempProfile profile;
    const std::string root = Resources::ContentRoot();
    const fs::path dir = fs::temp_directory_path() / ("nl-race-looks-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Race");
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename() != "Race") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(root) / "Race"))
        if (e.path().filename() != "Race.json")
            fs::create_symlink(e.path(), dir / "Race" / e.path().filename());
    nlohmann::json race;
    std::ifstream(fs::path(root) / "Race" / "Race.json") >> race;
    struct Case {
        nlohmann::json list;
        const char* says;
    };
    for (const auto& c :
         {Case{{"050", "999", "030"}, "\"opponentModels\" entry \"999\" names no car"},
          Case{{"050", "../Race/Race"}, "entry \"../Race/Race\" names no car"},
          Case{{"010", "050", "030"}, "\"opponentModels\" must name three cars besides the player's"}}) {
        nlohmann::json edited = race;
        edited["opponentModels"] = c.list;
        std::ofstream(dir / "Race" / "Race.json") << edited.dump();
        Resources::SetContentRoot(dir.string());
        try {
            Race();
            ADD_FAILURE() << "raced with " << c.list.dump();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Race/Race.json"), std::string::npos) << e.what();
        }
        SceneManager::Unload();
        Resources::SetContentRoot(root);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nl
