// The free-roam world: set-up, HUD rules, stunt scoring, triggers, pickups, pause, market, areas,
// touch controls, traffic and a drive through every area, on a temporary profile with real physics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "app/modules.h"
#include "car/car_camera.h"
#include "car/car_collision.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/touch/arrows_control_button.h"
#include "controls/touch/touch_control_set.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/adverts.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "props/scene_utilities.h"
#include "shell/shop_manager.h"
#include "support/temp_content.h"
#include "support/temp_profile.h"
#include "world/areas/world_areas.h"
#include "world/car_rescue.h"
#include "world/car_triggers.h"
#include "world/game_play_manager.h"
#include "world/hud/driving_hud.h"
#include "world/map/world_map.h"
#include "world/market/world_market.h"
#include "world/menu_controller.h"
#include "world/pause/pause_menu.h"
#include "world/pickups/pickup_components.h"
#include "world/pickups/pickup_sparkle.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/stunts/stunt_scoring.h"
#include "world/touch/touch_controls.h"
#include "world/traffic/traffic_spawner.h"
#include "world/world_hub.h"

namespace nl::test {
namespace {

class Freeroam : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
    }
    void TearDown() override {
        Input::Reset();
        SceneManager::Unload();
        TheManager::trafficMode = false;
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
    }
    void Load(bool traffic = false, int settleFrames = 40) {
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        TheManager::trafficMode = traffic;
        scene = &SceneManager::LoadSceneNow("Freeroam");
        mc = scene->FindComponent<MenuController>();
        gpm = scene->FindComponent<GamePlayManager>();
        ASSERT_NE(mc, nullptr);
        car = TheManager::carController;
        ASSERT_NE(car, nullptr);
        rb = car->rigid();
        Frames(settleFrames);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    void PlaceAt(const Vec3& p, float yaw = 0) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MoveRotation(Quat::Euler(0, yaw, 0));
        rb->MovePosition(p);
        Frames(30);
    }
    Vec3 CarPos() const { return TheManager::carObject->transform.position(); }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    // The raw pointers below belong to the loaded scene and are valid until it is unloaded or Load
    // runs again.
    Scene* scene = nullptr;
    MenuController* mc = nullptr;
    GamePlayManager* gpm = nullptr;
    VehicleController* car = nullptr;
    Rigidbody* rb = nullptr;
};

TEST(WorldMapData, IsConnectedLargeEnoughAndEveryRoadIsInsideTheWalls) {
    const WorldMap& m = WorldMap::Get();
    EXPECT_GE(m.bounds.x1 - m.bounds.x0, 3000);
    EXPECT_GE(m.bounds.z1 - m.bounds.z0, 3000);
    for (const char* a : {"City", "Port", "Offroad", "Airport"}) EXPECT_TRUE(m.areas.count(a)) << a;
    // One connected road graph: every node reached from the first.
    std::vector<bool> seen(m.nodes.size());
    // A depth-first walk with an explicit stack. Nodes are marked when pushed, not when popped, so
    // none is pushed twice. Both ends of a road are tried because the current node may be either
    // one; its own end is already marked and is passed over.
    std::vector<int> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        for (int r : m.RoadsAt(n))
            for (int e : {m.roads[r].a, m.roads[r].b})
                if (!seen[e]) seen[e] = true, todo.push_back(e);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
    for (const Vec2& n : m.nodes) EXPECT_TRUE(m.bounds.Contains(n.x, n.y));
    // The query lies 5 units west of the avenue, so the answer must be moved onto the road and not
    // just echo the input. The direction is compared by absolute z because a road may be stored
    // running either way.
    const RoadPoint p = m.NearestRoad({-830, 3, -900});
    EXPECT_NEAR(p.position.x, -825, 0.5f);  // the avenue at x = -825
    EXPECT_NEAR(std::fabs(p.direction.z), 1, 1e-3f);
}

// Two kinds of bad input must end in ContentError: valid JSON whose bounds have three numbers
// instead of four, and text that is not JSON. The file name in the message is what lets a content
// author find the fault.
TEST(WorldMapData, ABrokenMapNamesTheFileAndTheFault) {
    try {
        WorldMap::Parse(R"({"bounds": [0, 0, 1]})", "Freeroam/Map.json");
        // Reached only when Parse accepts the bad map; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Freeroam/Map.json"), std::string::npos);
    }
    EXPECT_THROW(WorldMap::Parse("{not json", "x"), ContentError);
}

TEST(WorldRules, GraphicsLevelsStakeRoundingAndHudFormulas) {
    struct Level {
        int level;
        bool known;
        float far;
        bool shadow;
    } levels[] = {{0, true, 250, false}, {1, true, 350, false}, {2, true, 400, true}, {3, false, 0, false}, {-1, false, 0, false}};
    // For an unknown level, here 3 and -1, only the false result is checked. What the two outputs
    // then hold is not part of the rule.
    for (const auto& l : levels) {
        float far = 0;
        bool shadow = false;
        EXPECT_EQ(GamePlayManager::FarPlaneForLevel(l.level, far, shadow), l.known) << l.level;
        if (l.known) {
            EXPECT_EQ(far, l.far);
            EXPECT_EQ(shadow, l.shadow);
        }
    }
    test::TempProfile p;
    EXPECT_EQ(GamePlayManager::roundInt(5), 10);
    // 2300 gives one degree per 100, but 9000 gives -46 and not -90, so the needle does not follow
    // the engine in proportion over the whole range.
    EXPECT_EQ(DrivingHud::NeedleAngle(2300), -23);
    EXPECT_EQ(DrivingHud::NeedleAngle(9000), -46);
    // 160 x 0.621371 is 99.42, shown without its fraction.
    EXPECT_EQ(DrivingHud::SpeedText(160, 0.621371f), "99");
    // The gear index counts from 0, so index 3 shows as 4. A direction of -1 overrides the index
    // and shows R.
    EXPECT_EQ(DrivingHud::GearText(3, -1), "R");
    EXPECT_EQ(DrivingHud::GearText(3, 1), "4");
    // Halves go to the even neighbour: 1234567.5 becomes 1,234,568 while 2.5 becomes 2, and 0.125,
    // which a double holds exactly, becomes 0.12. Ordinary half-up rounding would give 3 and 0.13.
    EXPECT_EQ(FormatN0(1234567.5), "1,234,568");
    EXPECT_EQ(FormatN0(2.5), "2");
    EXPECT_EQ(FormatN2(0.125), "0.12");
    EXPECT_EQ(GamePlayManager::StarterPath(0, "TimeTrial", 3), "Events/EventStarters/0/TimeTrial/3");
}

TEST(StuntGrades, JumpAndDriftTablesAndTheBonus) {
    std::string text;
    Color c;
    // This call is made for the text it leaves behind, which the next call at exactly 10 must not
    // change.
    StuntScoring::JumpGrade(9, text, c);
    EXPECT_FALSE(StuntScoring::JumpGrade(10, text, c));
    EXPECT_EQ(text, "飞跃");  // exactly 10 passes no row: the grade shown before stays
    EXPECT_TRUE(StuntScoring::JumpGrade(10.5f, text, c));
    EXPECT_EQ(text, "好飞跃！");
    EXPECT_FLOAT_EQ(c.g, 0.92156863f);
    StuntScoring::JumpGrade(600, text, c);
    EXPECT_EQ(text, "你在飞!");
    bool hide = false;
    StuntScoring::DriftGrade(250, text, c, hide);
    EXPECT_EQ(text, "疯狂的漂移!");
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 1);
    StuntScoring::DriftGrade(1200, text, c, hide);
    EXPECT_EQ(text, "哇哦!!!");
    // Between thresholds nothing passes: the shown grade stays.
    text = "kept";
    StuntScoring::DriftGrade(10, text, c, hide);
    EXPECT_EQ(text, "kept");
    // A jump pays on the fourth argument: 47.5 x 3 is 142.5, paid as the whole amount 142. A drift
    // pays the score less its starting value, 150 - 30 = 120.
    EXPECT_EQ(StuntScoring::BonusCash("jump", 0, 0, 47.5f, 0), 142);
    EXPECT_EQ(StuntScoring::BonusCash("drift", 150, 30, 0, 0), 120);
    EXPECT_EQ(StuntScoring::BonusCash("", 150, 30, 0, 7), 7);
}

TEST_F(Freeroam, SetUpOrderFlagsUnitsAndNoStartersWithoutTheirResources) {
    EnsureStartingCar();  // the first-run profile, so the settings below are not its defaults
    // Stored before Load because the set-up turns them into the camera's far plane and the speed
    // unit. Level 1 is the 350 row of the graphics table, and Mile gives the factor 0.621371 and
    // MPH.
    Prefs::SetInt("CurrentGraphicsLevel", 1);
    Prefs::SetString("DistanceUnit", "Mile");
    Load();
    EXPECT_EQ(TheManager::currentScene, "Gameplay");
    EXPECT_EQ(WorldHub::menuController, mc);
    EXPECT_EQ(mc->gpm, gpm);
    EXPECT_EQ(mc->defaultCameraFar, 350);
    ASSERT_TRUE(WorldHub::mainGamePlayCam);
    EXPECT_EQ(WorldHub::mainGamePlayCam->farClipPlane, 350);
    // The car's collision component reports to the trigger dispatcher through this link; without
    // it no volume the car enters would have any effect.
    EXPECT_EQ(TheManager::carCollision->listener, mc->triggers.get());
    EXPECT_FLOAT_EQ(TheManager::mileMultiplier, 0.621371f);
    EXPECT_EQ(TheManager::currentSpeedUnit, "MPH");
    EXPECT_TRUE(gpm->cashParent);
    EXPECT_GT(gpm->cashParent->transform.childCount(), 50);
    // The starters' folder has none of this branch's own: the world simply has no challenges.
    if (!Resources::TryLoad(GamePlayManager::StarterPath(0, "TimeTrial", 0))) {
        EXPECT_EQ(gpm->eventsParent->transform.childCount(), 0);
    }
    EXPECT_FALSE(scene->Find("TrafficCars"));  // traffic off
    // Night look: the building material draws its atlas unlit.
    auto building = Material::Load("Misc/MainBuildingMaterial");
    EXPECT_EQ(building->shader, "Emissive");
    EXPECT_TRUE(building->GetTexture("_MainTex"));
}

TEST_F(Freeroam, TheWorldStartsWithItsFirstPictureFrozenTheCarsShadowsSetAndTheLightsOff) {
    Load(false, 0);
    Camera* cam = WorldHub::mainGamePlayCam;
    ASSERT_NE(cam, nullptr);
    // Created, not yet started: the main camera draws into the still the panel shows.
    EXPECT_TRUE(cam->renderToTexture);
    EXPECT_TRUE(mc->widgets.ShownSelf("renderTexturePanel"));
    EXPECT_EQ(mc->widgets.Find("renderedTextureObject")->GetComponent<UiTexture>()->mainTexture,
              cam->targetTexture);
    SceneObject* car = TheManager::carObject;
    for (auto* r : car->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_FALSE(r->castShadows) << r->gameObject->name;
        EXPECT_FALSE(r->receiveShadows) << r->gameObject->name;
    }
    loop.Frame(0.02f);
    EXPECT_EQ(car->GetComponent<MeshShadowEditor>(), nullptr);  // applied once, then gone
    EXPECT_FALSE(cam->renderToTexture);                         // started: on the screen again
    EXPECT_TRUE(mc->widgets.ShownSelf("renderTexturePanel"));
    Frames(6);
    EXPECT_FALSE(mc->widgets.ShownSelf("renderTexturePanel"));

    // Night, and the lights are off until the player switches them on; a first drive says how.
    EXPECT_FALSE(mc->headLightsOn);
    EXPECT_FALSE(TheManager::headLightsParent->activeSelf());
    EXPECT_TRUE(mc->widgets.ShownSelf("headlightsOffObject"));
    EXPECT_FALSE(mc->widgets.ShownSelf("messageParent"));
    Frames(100);
    EXPECT_TRUE(mc->widgets.ShownSelf("messageParent"));
    EXPECT_EQ(mc->widgets.Text("messageLabel"), MenuController::kHeadLightsTip);
    mc->CallOperation("HeadLightsButton");
    EXPECT_TRUE(mc->headLightsOn);
    EXPECT_TRUE(TheManager::headLightsParent->activeSelf());
    EXPECT_TRUE(mc->widgets.ShownSelf("headlightsOnObject"));

    // A later visit (something driven already) starts dark too, without the tip.
    Prefs::SetFloat("DriveKM", 3);
    Load();
    Frames(100);
    EXPECT_FALSE(mc->headLightsOn);
    EXPECT_FALSE(mc->widgets.ShownSelf("messageParent"));
}

TEST_F(Freeroam, TheWarehouseRingsWhileTheCarIsInsideItAndNowhereElse) {
    Load();
    EXPECT_EQ(AudioReverbZone::send(), 0);
    PlaceAt({1045, 1, -1100});
    EXPECT_EQ(AudioReverbZone::send(), 1);
    PlaceAt({1045, 1, -980});
    EXPECT_EQ(AudioReverbZone::send(), 0);
    PlaceAt({1045, 1, -1100});
    SceneManager::Unload();  // leaving the world from inside leaves no room behind
    EXPECT_EQ(AudioReverbZone::send(), 0);
}

// One load is carried through all the steps, so their order counts. The throttle earns the first
// cash and is released before the placements, because PlaceAt runs frames in which a driven car
// would leave the volume it was put in.
TEST_F(Freeroam, CashNotesWithinTheFirstSecondsAndEachPickup) {
    Load();
    Input::SetAxis("Vertical", 1);
    // 1500 frames of 0.02 s are the 30 s limit. Stepping one frame at a time ends the run at the
    // first note instead of always using the whole time.
    for (int i = 0; i < 1500 && Prefs::GetInt("Cash") == 0; ++i) Frames(1);
    EXPECT_GT(Prefs::GetInt("Cash"), 0);
    EXPECT_LT(Time::time, 30) << "cash within 30 s of the spawn";
    const int cash = Prefs::GetInt("Cash");
    // A note is worth 200, so any number of notes leaves a multiple of it.
    EXPECT_EQ(cash % 200, 0);
    EXPECT_GT(Prefs::GetInt("LevelPoint"), 0);
    Input::SetAxis("Vertical", 0);
    // A diamond is taken once per profile.
    SceneObject* d = scene->Find("Diamond5");
    ASSERT_TRUE(d);
    // The preference key carries the diamond's index: Diamond5 is stored under
    // DiamondCollectedW05.
    PlaceAt(d->transform.position() + Vec3{0, 0.2f, 0});
    EXPECT_EQ(Prefs::GetInt("Diamond"), 1);
    EXPECT_EQ(Prefs::GetInt("DiamondCollectedW05"), 1);
    // A map piece.
    SceneObject* item = scene->Find("MapPiece4");
    ASSERT_TRUE(item);
    PlaceAt(item->transform.position());
    EXPECT_EQ(Prefs::GetInt("CollectibleMap4"), 1);
    EXPECT_TRUE(mc->widgets.ShownSelf("mapCollectedParent"));
    // A locked area.
    PlaceAt(scene->Find("LockedMap1")->transform.position() + Vec3{0, -2, 0});
    EXPECT_EQ(mc->widgets.Text("lockedMapTitle"), "BUY A CAR");
    // rfind with start position 0 can match only at the beginning, so this tests a prefix and
    // leaves the rest of the text open.
    EXPECT_EQ(mc->widgets.Text("lockedMapInfo").rfind("  You need to buy a car", 0), 0u);
    // An open spot away from the volumes: arriving there makes the car leave the locked area, and
    // leaving is what hides its panel.
    PlaceAt({-900, 1, -830});
    EXPECT_FALSE(mc->widgets.ShownSelf("lockedMapParent"));
    // The car shop offers the way to the garage and hides its offer on the way out.
    PlaceAt(scene->Find("CarShop")->transform.position() + Vec3{0, -1.4f, 0});
    EXPECT_TRUE(mc->widgets.ShownSelf("shopEnterParent"));
    EXPECT_EQ(mc->widgets.Text("shopEnterTitle"), "CAR SHOP");
    // The entry also notes which place the offer leads to, so the market knows what to open if the
    // player accepts.
    EXPECT_EQ(mc->market->shopToOpen, "MainGarage");
    PlaceAt({-900, 1, -830});
    EXPECT_FALSE(mc->widgets.ShownSelf("shopEnterParent"));
}

TEST_F(Freeroam, TheNextDiamondVisitFindsTheTakenOneGone) {
    // The mark must be in the profile before Load, because taken diamonds are left out while the
    // world is set up. Diamond1 is checked too, so that a world with no diamonds at all would
    // fail.
    Prefs::SetInt("DiamondCollectedW00", 1);
    Load();
    EXPECT_FALSE(scene->Find("Diamond0"));
    EXPECT_TRUE(scene->Find("Diamond1"));
}

TEST_F(Freeroam, AMapPieceTakenOnAnEarlierVisitIsThereAgainAndGivesNothing) {
    Prefs::SetInt("CollectibleMap4", 1);
    Load();
    // Read after Load, so the comparison at the end covers the pickup alone and nothing the set-up
    // may have stored.
    const int points = Prefs::GetInt("LevelPoint");
    SceneObject* item = scene->Find("MapPiece4");
    ASSERT_TRUE(item) << "a map piece stays in the world";
    PlaceAt(item->transform.position());
    EXPECT_FALSE(scene->Find("MapPiece4")) << "driven through, it goes for this visit";
    EXPECT_FALSE(mc->widgets.ShownSelf("mapCollectedParent")) << "no second banner";
    EXPECT_EQ(Prefs::GetInt("CollectibleMap4"), 1);
    EXPECT_EQ(Prefs::GetInt("LevelPoint"), points);
}

TEST_F(Freeroam, ATakenNoteSparklesSoundsAndTheWalletCountsUpToTheStoredCash) {
    Load();
    SceneObject* note = scene->Find("Cash000");
    ASSERT_TRUE(note);
    AudioSource* effects = mc->effectAudioSource;
    ASSERT_TRUE(effects);
    // The source may already have played other sounds, so the test looks for growth beyond this
    // count instead of expecting an exact number.
    const size_t soundsBefore = effects->played().size();
    Input::SetAxis("Vertical", 1);
    std::vector<std::string> shown;
    // Stops on the very frame the cash is stored. The next checks depend on that: the label must
    // still be counting and the sparkle must still be there, and both would be over if the loop
    // ran in larger steps.
    for (int i = 0; i < 1500 && Prefs::GetInt("Cash") == 0; ++i) Frames(1);
    ASSERT_EQ(Prefs::GetInt("Cash"), 200) << "the store has the new cash at once";
    EXPECT_NE(mc->widgets.Text("cashLabel"), "200") << "the wallet counts up to it";
    // The sparkle stands where the note's look was and its sound played on the car's effect source.
    auto sparkles = scene->FindComponents<PickupSparkle>();
    ASSERT_EQ(sparkles.size(), 1u);
    // This is the spot of the first note on the way from the spawn. The sparkle has to stand where
    // the note was, not at the world's origin or on the moving car.
    EXPECT_LT(Vec3::Distance(sparkles[0]->transform->position(), {-840, 1.1f, -830.5f}), 0.5f);
    ASSERT_GT(effects->played().size(), soundsBefore);
    EXPECT_EQ(effects->played().back()->name, "Sounds/Purchased.wav");
    // Throttle off for the sampling, as a second note would take the label past the 200 expected
    // at the end.
    Input::SetAxis("Vertical", 0);
    // The label is sampled over 50 frames, one second. It may stand still between samples but
    // never fall, and it must have arrived at 200 by the last one.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        shown.push_back(mc->widgets.Text("cashLabel"));
    }
    // stoi stops at the first character that is not a digit. That is enough here because figures
    // up to 200 have no thousands comma.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i])) << i;
    EXPECT_EQ(shown.back(), "200");
    EXPECT_TRUE(scene->FindComponents<PickupSparkle>().empty()) << "the sparkle goes after its moment";
    // A refresh (the pause screen) shows the stored figure at once.
    Prefs::SetInt("Cash", 12345);
    mc->hud->UpdateTopBar();
    EXPECT_EQ(mc->widgets.Text("cashLabel"), "12,345");
}

TEST_F(Freeroam, PickupLooksTurnAndBobWhileTheirVolumesStayAndEachKindSharesOneMeshAndMaterial) {
    Load();
    SceneObject* note = scene->Find("Cash000");  // in sight of the spawn
    ASSERT_TRUE(note);
    // The visible part is child 0 and the trigger volume sits on the parent. Only the child is
    // animated, so the pickup's reach stays the same whatever the look is doing.
    Transform* look = note->transform.GetChild(0);
    const Vec3 volume = note->transform.position();
    float low = 1e9f, high = -1e9f;
    std::set<float> turns;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, look->localPosition().y), high = std::max(high, look->localPosition().y);
        // This is the quaternion's y component, not an angle. The test only counts how many
        // different values occur over 120 frames: more than 50 means the look really turns and
        // does not flip between a few poses.
        turns.insert(look->localRotation().y);
    }
    EXPECT_EQ(note->transform.position(), volume) << "the trigger volume never moves";
    EXPECT_GT(high - low, 0.1f);
    // The limit is the whole travel from lowest to highest point, 0.24, so the look moves at most
    // 0.12 either side of its middle.
    EXPECT_LE(high - low, 0.24f + 1e-4f) << "a gentle bob";
    EXPECT_GT(turns.size(), 50u);
    for (const char* tag : {"cash", "diamond", "item"}) {
        const auto pickups = scene->FindAllWithTag(tag);
        ASSERT_FALSE(pickups.empty()) << tag;
        // The first pickup of a tag is the reference, and every other one of that tag must have an
        // equal mesh and materials. It is declared inside the tag loop because the kinds may
        // differ from one another.
        const MeshRenderer* first = nullptr;
        for (SceneObject* p : pickups) {
            const auto* feedback = p->GetComponent<PickupFeedback>();
            ASSERT_TRUE(feedback) << p->name;
            EXPECT_TRUE(Resources::TryLoad(feedback->sparkle)) << p->name << ": " << feedback->sparkle;
            // The sound is kept without its extension, so .wav is added before asking whether the
            // file exists.
            EXPECT_TRUE(Resources::Exists(feedback->sound + ".wav")) << p->name << ": " << feedback->sound;
            const auto* r = p->GetComponentInChildren<MeshRenderer>();
            ASSERT_TRUE(r) << p->name;
            EXPECT_FALSE(r->castShadows) << p->name;
            EXPECT_LE(r->mesh->vertices.size(), 120u) << p->name;
            if (!first) first = r;
            EXPECT_EQ(r->mesh, first->mesh) << p->name;
            EXPECT_EQ(r->materials, first->materials) << p->name;
        }
    }
}

TEST_F(Freeroam, WaterIsARestartZoneThatPutsTheCarOnTheQuay) {
    Load();
    // The port is hidden after loading, and its quay must be there for the car to be put back on.
    mc->areas->EnablePort();
    PlaceAt({1450, 2, -800});  // over the water east of the quay
    // With the 30 frames in PlaceAt this gives 8.6 s for the fall, the restart and the landing.
    // The start at x = 1450 is well beyond the limit of 1320, so the check cannot pass unless the
    // car was moved.
    Frames(400);
    const Vec3 p = CarPos();
    EXPECT_LT(p.x, 1320) << "back on the quay";
    EXPECT_GT(p.y, -1);
    // The restart has to end with gravity on, or the car would hang above the quay.
    EXPECT_TRUE(rb->useGravity);
}

TEST_F(Freeroam, ZeroGravityRepairDoubleScoreAndBonusZones) {
    Load();
    mc->pickups->ExitNoGravityZone();  // never entered: nothing happens
    EXPECT_FALSE(mc->widgets.ShownSelf("gravityEffect"));
    mc->pickups->EnterNoGravityZone();
    EXPECT_FALSE(rb->useGravity);
    mc->pickups->ExitNoGravityZone();
    EXPECT_TRUE(rb->useGravity);
    // The score is set by hand to have a known start: 40 doubled is 80. That 80 is then the
    // starting score of the bonus zone below.
    mc->stunts->scoreToShow = 40;
    mc->pickups->DoubleScoreTrigger(nullptr);
    EXPECT_EQ(mc->stunts->scoreToShow, 80);
    car->damage = 0.5f;
    mc->pickups->RepairCarTrigger(nullptr);
    // The repair may run over several frames, so either a repair under way or damage already at 0
    // is accepted.
    EXPECT_TRUE(car->repairNow || car->damage == 0);
    // A bonus zone pays what the drift scored inside it, a second after it ends.
    const int cash = Prefs::GetInt("Cash");
    mc->CallOperation("CashBonusAreaEnter");
    mc->stunts->scoreType = "drift";
    // The zone noted 80 on entry. Adding 55 makes the score 135, so it pays 135 - 80 = 55. The two
    // frames before the exit let the stunt code work out that difference, and 60 frames (1.2 s)
    // cover the one-second delay before payment.
    mc->stunts->scoreToShow += 55;
    Frames(2);
    mc->CallOperation("CashBonusAreaExit");
    Frames(60);
    EXPECT_EQ(Prefs::GetInt("Cash"), cash + 55);
}

TEST_F(Freeroam, ALostDriftShowsLostForASecondLosesItsScoreAndNeverTakesMoney) {
    Load();
    Prefs::SetInt("Cash", 1000);
    StuntScoring& st = *mc->stunts;
    // No drift running: a crash has nothing to lose.
    mc->widgets.SetText("scoreTypeLabel", "");
    st.CollidedCar();
    EXPECT_EQ(mc->widgets.Text("scoreTypeLabel"), "");
    EXPECT_FALSE(st.collidedDrifting);

    st.driftActivated = true;
    st.scoreType = "drift";
    st.scoreToShow = 300;
    st.StartedScore();
    st.CashBonusAreaEnter();  // bonus starts at 300
    const float driftKM = mc->hud->driftKM;
    st.CollidedCar();  // the score drops to 0: the counter would read -300
    EXPECT_EQ(mc->widgets.Text("scoreTypeLabel"), "LOST!");
    EXPECT_EQ(mc->widgets.Label("scoreTypeLabel")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(mc->widgets.Label("scoreLabel")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(st.scoreToShow, 0);
    Frames(25);  // half a second: "LOST!" still on show though the score is under 2
    EXPECT_TRUE(st.collidedDrifting);
    EXPECT_TRUE(mc->widgets.ShownSelf("scorePopupParent"));
    st.CashBonusArea();
    EXPECT_LT(st.bonusCashTemp, 0);
    Frames(30);
    EXPECT_FALSE(st.collidedDrifting);
    EXPECT_TRUE(st.scorePopupDisabled);
    EXPECT_FALSE(mc->widgets.ShownSelf("scorePopupParent"));
    EXPECT_FALSE(st.driftActivated);       // the car stopped drifting: the drift ended meanwhile
    EXPECT_EQ(mc->hud->driftKM, driftKM);  // and what it had scored was lost, not banked
    st.CashBonusAreaExit();
    Frames(60);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1000);
}

TEST_F(Freeroam, JumpOffTheRunwayRampScoresAndKeepsTheRecord) {
    Load();
    // The airport and its runway are inactive after loading, and without them the car would have
    // no ramp to drive over.
    mc->areas->EnableAirport();
    PlaceAt({1150, 0.6f, 1300}, 270);  // east of the mid-runway ramp, facing west
    Input::SetAxis("Vertical", 1);
    float best = 0;
    bool flew = false;
    // At most 1200 frames, 24 s. The loop ends early once the car has flown, is on the ground
    // again and is west of x = 760, so an early hop does not stop the run before the ramp.
    for (int i = 0; i < 1200; ++i) {
        Frames(1);
        // Being off the ground counts only after firstTimeGrounded is set, so a car still dropping
        // in after being placed is not taken for a jump.
        if (!TheManager::carCollision->grounded && TheManager::carCollision->firstTimeGrounded) flew = true;
        // The highest score is kept frame by frame, so the check does not depend on what jumpScore
        // holds after the landing.
        best = std::max(best, mc->stunts->jumpScore);
        if (flew && TheManager::carCollision->grounded && CarPos().x < 760) break;
    }
    Input::SetAxis("Vertical", 0);
    EXPECT_TRUE(flew);
    EXPECT_GT(best, 10);
    // 1.2 s for the landed jump to be added to the distance and stored as a record. The record's
    // key starts with the car's ID, so each car has its own.
    Frames(60);
    EXPECT_GT(mc->hud->jumpKM, 0.01f);
    EXPECT_GT(Prefs::GetFloat(TheManager::currentCarID + "BestJump"), 10);
}

// A car the game puts somewhere is in no jump until it has stood on its wheels again: a fall the rescue
// ends, a reset onto the road and a rescue from below the map score nothing, show no banner, store no
// record and add nothing to the distance jumped.
TEST_F(Freeroam, APlacedOrRescuedCarIsNeverScoredAsAJump) {
    Load();
    const std::string best = TheManager::currentCarID + "BestJump";
    const Vec3 start = CarPos();
    ASSERT_TRUE(TheManager::carCollision->firstTimeGrounded);
    const std::vector<std::pair<const char*, std::function<void()>>> placements = {
        {"rescue mid-fall", [&] { mc->rescue->PutOnNearestRoad(); }},
        {"reset key",
         [&] {
             Input::SetKey(kResetKey, true);
             Frames(1);
             Input::SetKey(kResetKey, false);
         }},
        {"lost below the map",
         [&] {
             rb->MovePosition(CarPos() - Vec3{0, 60, 0});
         }},
    };
    for (const auto& [what, place] : placements) {
        // Lifted by physics alone, so that the drop would score as a jump were it not cut short.
        rb->MovePosition(start + Vec3{0, 25, 0});
        Frames(40);
        ASSERT_FALSE(TheManager::carCollision->grounded) << what;
        ASSERT_GT(mc->stunts->jumpScore, 1) << what;
        place();
        bool banner = false;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            banner = banner || mc->widgets.ShownSelf("bestJumpParent");
        }
        EXPECT_TRUE(TheManager::carCollision->grounded) << what;
        EXPECT_FALSE(banner) << what;
        EXPECT_EQ(Prefs::GetFloat(best), 0) << what;
        EXPECT_EQ(mc->hud->jumpKM, 0) << what;
    }
}

// The reset key puts the car on the middle of the lane it faces along, never on the centre line, and
// the chase camera stands behind it from the first frame.
TEST_F(Freeroam, TheResetKeyPutsTheCarOnItsLaneWithTheCameraBehind) {
    Load();
    const WorldMap& m = WorldMap::Get();
    const RoadPoint road = m.NearestRoad(m.spawnPosition);
    ASSERT_GE(road.road, 0);
    const float lane = m.roads[road.road].LaneOffset();
    const Vec3 across{road.direction.z, 0, -road.direction.x};
    for (const float heading : {1.0f, -1.0f}) {
        // Askew on the far side of the road, turned a little off the road's way.
        const Vec3 dir = road.direction * heading;
        const float yaw = std::atan2(dir.x, dir.z) / kDeg2Rad + 30;
        PlaceAt(road.position - across * (heading * 3) + Vec3{0, 0.6f, 0}, yaw);
        Input::SetKey(kResetKey, true);
        Frames(1);
        Input::SetKey(kResetKey, false);
        const Vec3 p = CarPos();
        const RoadPoint now = m.NearestRoad(p);
        EXPECT_EQ(now.road, road.road);
        EXPECT_NEAR(now.distance, lane, 0.3f) << "heading " << heading;
        const Vec3 f = TheManager::carObject->transform.rotation() * Vec3::Forward();
        EXPECT_GT(Vec3::Dot(f, dir), 0.99f) << "heading " << heading;
        // The lane on the car's right-hand side of the centre line.
        EXPECT_GT(Vec3::Dot(p - now.position, Vec3{dir.z, 0, -dir.x}), 0) << "heading " << heading;
        const Vec3 cam = TheManager::carCamera->transform->position();
        EXPECT_LT(Vec3::Dot(cam - p, f), -0.7f * TheManager::carCamera->distance) << "heading " << heading;
    }
}

TEST_F(Freeroam, AreaSwitchesSetFarPlaneHeadLightAndConnections) {
    EnsureStartingCar();
    // Level 2 gives the far plane of 400 that the numbers below are based on.
    Prefs::SetInt("CurrentGraphicsLevel", 2);
    Load();
    WorldAreas& a = *mc->areas;
    EXPECT_TRUE(gpm->cityParent->activeSelf());
    EXPECT_FALSE(gpm->portParent->activeSelf());
    // Hiding a hidden area must do nothing at all. If it ran its usual steps, it could change the
    // connection piece between port and city, which has to stay visible here.
    a.DisablePort();  // already hidden: nothing
    EXPECT_TRUE(gpm->portCityConnection->activeSelf());
    // The new area is shown before the old one is hidden, so there is never a moment without an
    // active area.
    a.EnableAirport();
    a.DisableCity();
    EXPECT_EQ(WorldHub::mainGamePlayCam->farClipPlane, 1200);
    EXPECT_EQ(a.headLightRange, 150);
    EXPECT_FALSE(gpm->cityParent->activeSelf());
    // The airport is still active here, yet the city's values win: the far plane returns to 400
    // and the head light to its default range.
    a.EnableCity();
    EXPECT_EQ(WorldHub::mainGamePlayCam->farClipPlane, 400);
    EXPECT_EQ(a.headLightRange, mc->defaultRange);
    // The countryside is spawned once, on first entry.
    EXPECT_FALSE(gpm->offroadParent);
    a.EnableOffroad();
    SceneObject* offroad = gpm->offroadParent;
    ASSERT_TRUE(offroad);
    // The second call must find the spawned object and keep it. The pointer comparison would catch
    // a second countryside created on top of the first.
    a.EnableOffroad();
    EXPECT_EQ(gpm->offroadParent, offroad);
    EXPECT_TRUE(offroad->GetComponentInChildren<TerrainCollider>());
    a.DisableAirport();
    a.EnablePort();
    a.DisableCity();  // port and off-road active: off-road's far plane
    // 400 x 2.2 is 880. The port is active as well, so this also fixes which of two active areas
    // decides.
    EXPECT_EQ(WorldHub::mainGamePlayCam->farClipPlane, 400 * 2.2f);
}

TEST_F(Freeroam, PauseSavesTotalsSettingsAreStoredAndTheMarketRefusesTooFewDiamonds) {
    Load();
    mc->hud->driveKM = 1.5f;
    mc->pause->PauseGame();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("DriveKM"), 1.5f);
    mc->pause->PauseGame();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("DriveKM"), 1.5f);
    mc->CallOperation("SetArrowSensitivity", "1");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ArrowSensitivity"), 0.5f);
    EXPECT_FLOAT_EQ(ArrowsControlButton::sensitivity, 3.5f) << "the on-screen arrows follow the setting";
    mc->CallOperation("SetCameraViewDistance", "1");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CarViewDistanceMultiplier"), 1.37f);
    mc->CallOperation("ActivateTiltController");
    EXPECT_EQ(Prefs::GetInt("CurrentControllerType"), 2);
    ASSERT_TRUE(mc->touch->set()) << "the HUD carries the on-screen controls";
    EXPECT_EQ(mc->touch->set()->controllerType, TouchControlSet::Tilt) << "and they steer by tilt now";
    mc->CallOperation("UseMile");
    EXPECT_EQ(Prefs::GetString("DistanceUnit"), "Mile");
    mc->CallOperation("UseKM");
    EXPECT_EQ(Prefs::GetString("DistanceUnit"), "KM");
    // The market from the pause screen.
    mc->market->OpenMarket();
    const std::vector<ShopManager::Offer>& offers = ShopManager::shared().offers;
    ASSERT_FALSE(offers.empty());
    Prefs::SetInt("Diamond", offers[0].requiredDiamond - 1);
    Prefs::SetInt("Cash", 100);
    mc->CallOperation("MarketOffer", "0");
    EXPECT_TRUE(mc->widgets.ShownSelf("notEnoughDiamondParent"));
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);
    mc->CallOperation("MarketCloseNotEnough");
    Prefs::SetInt("Diamond", offers[0].requiredDiamond);
    mc->CallOperation("MarketOffer", "0");
    EXPECT_TRUE(mc->widgets.ShownSelf("confirmationParent"));
    mc->CallOperation("MarketConfirm");
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    EXPECT_EQ(Prefs::GetInt("Cash"), 100 + offers[0].cashToBuy);
    mc->CallOperation("CloseMarket");
    EXPECT_TRUE(mc->paused);
    EXPECT_FALSE(car->enabled());
    mc->pause->PlayGame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(car->enabled());
}

// One NaN stored by a slider would carry into every later game: a value that is no number changes
// nothing, and one already stored (an older game, a hand-edited profile) is read as its default.
TEST_F(Freeroam, ASliderValueThatIsNoNumberIsRefusedAndAStoredOneIsNotUsed) {
    Prefs::SetFloat("CarViewDistanceMultiplier", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("AudioVolume", std::numeric_limits<float>::quiet_NaN());
    Load();
    ASSERT_TRUE(TheManager::carCamera);
    EXPECT_TRUE(std::isfinite(TheManager::carCamera->distance));
    EXPECT_TRUE(std::isfinite(TheManager::carCamera->height));
    EXPECT_TRUE(std::isfinite(AudioListener::volume()));
    mc->pause->PauseGame();
    const char* keys[] = {"ArrowSensitivity", "SteeringWheelSensitivity", "TiltSensitivity", "AudioVolume",
                          "CarViewDistanceMultiplier", "GuiSizeMultiplier"};
    for (const char* key : keys) Prefs::SetFloat(key, 0.25f);
    LogCapture log;
    for (const char* value : {"nan", "-nan", "inf", "-inf"})
        for (const char* op : {"SetArrowSensitivity", "SetSteeringWheelSensitivity", "SetTiltSensitivity",
                               "SetAudioVolume", "SetCameraViewDistance", "SetGuiSizeValue"}) {
            mc->CallOperation(op, value);
            EXPECT_TRUE(log.Contains(std::string(op) + ": ")) << op << " " << value;
        }
    for (const char* key : keys) EXPECT_EQ(Prefs::GetFloat(key), 0.25f) << key;
    mc->pause->PlayGame();
    EXPECT_TRUE(std::isfinite(TheManager::carCamera->distance));
}

TEST_F(Freeroam, TrafficDrivesTheLanesAndACrashMakesARealBody) {
    Load(true);
    ASSERT_TRUE(gpm->trafficSpawnerObject);
    auto* t = gpm->trafficSpawnerObject->GetComponent<TrafficSpawner>();
    ASSERT_TRUE(t);
    EXPECT_EQ(mc->TrafficCount(), 30);
    // Positions are copied in the order of the car list, and the loop after the 250 frames (5 s)
    // compares them by the same index. Only more than 15 of the 30 cars need to have moved over 5
    // units, as some may be waiting.
    std::vector<Vec3> before;
    for (auto& c : t->cars) before.push_back(c.object->transform.position());
    Frames(250);
    int moved = 0;
    for (size_t i = 0; i < t->cars.size(); ++i)
        if (Vec3::Distance(before[i], t->cars[i].object->transform.position()) > 5) ++moved;
    EXPECT_GT(moved, 15);
    // Drive into one.
    auto& victim = t->cars[0];
    const Vec3 at = victim.object->transform.position();
    const Vec3 fwd = victim.object->transform.rotation() * Vec3::Forward();
    // Puts the player 25 units behind the victim, slightly raised and facing the same way. atan2
    // takes x before z because yaw 0 faces +z: a victim facing +x gives 90 degrees. Dividing by
    // kDeg2Rad turns radians into the degrees PlaceAt expects.
    PlaceAt(at + Vec3{0, 0.6f, 0} - fwd * 25 + Vec3{0, 0, 0}, std::atan2(fwd.x, fwd.z) / kDeg2Rad);
    // Set after PlaceAt, which clears the velocity. The victim drives on during the placement
    // frames, so the player needs this speed to catch up.
    rb->SetVelocity(fwd * 25.0f);
    Input::SetAxis("Vertical", 1);
    bool crashed = false;
    for (int i = 0; i < 400 && !crashed; ++i) {
        Frames(1);
        if (std::getenv("TRAFFIC_DEBUG") && i % 10 == 0)
            printf("%d d=%.1f v=%.1f vict=%.1f\n", i, Vec3::Distance(CarPos(), victim.object->transform.position()), car->speed, victim.speed);
        // Any crashed car ends the loop, not just the victim, since another one may get in the way
        // first.
        for (auto& c : t->cars) crashed = crashed || c.crashed;
    }
    EXPECT_TRUE(crashed);
    EXPECT_GE(t->crashes, 1);
    // Traffic belongs to the city, so hiding the city must bring the count to 0 even though the
    // traffic mode is still on.
    mc->areas->EnableAirport();
    mc->areas->DisableCity();
    EXPECT_EQ(mc->TrafficCount(), 0);
}

// A newcomer's tour: from the spawn through the port, the airport and the countryside and back, along
// the map's route, steering by the input axes like a player; the car never leaves the map.
TEST_F(Freeroam, ADriveThroughAllFourAreasAndBackStaysOnTheMap) {
    Load();
    const WorldMap& m = WorldMap::Get();
    std::set<std::string> visited;
    // Route point 0 is where the tour begins, so the first target is point 1.
    size_t next = 1;
    float lowest = 1e9f;
    // 60 x 50 x 10 is 30,000 passes, ten minutes at 50 frames a second. The limit ends a tour that
    // gets stuck, and the check on next afterwards then reports the point it did not reach.
    for (int frame = 0; frame < 60 * 50 * 10 && next < m.route.size(); ++frame) {
        const Vec3 p = CarPos();
        lowest = std::min(lowest, p.y);
        ASSERT_TRUE(m.bounds.Contains(p.x, p.z)) << p.x << "," << p.z;
        visited.insert(mc->areas->currentArea);
        const Vec2 target = m.route[next];
        const Vec3 to{target.x - p.x, 0, target.y - p.z};
        const float dist = to.Magnitude();
        // Within 18 units a point counts as reached, so the car can cut a bend instead of having
        // to hit the exact spot. The continue aims at the next point before any input is given and
        // runs no world frame.
        if (dist < 18) {
            ++next;
            continue;
        }
        const Vec3 f = TheManager::carObject->transform.rotation() * Vec3::Forward();
        // Height is dropped from both vectors, so a slope does not change the steering. The sign
        // tells which side the target is on and goes straight into the Horizontal axis.
        const float angle = Vec3::SignedAngle({f.x, 0, f.z}, to, Vec3::Up());
        const float corner = next + 1 < m.route.size() ? 1.0f : 0.0f;
        // Target speed is 25 when the car points more than 35 degrees off, 45 within 60 units of a
        // point that has another after it, and 85 otherwise. The last point has no bend behind it,
        // so the car need not slow down there.
        const float want = std::fabs(angle) > 35 ? 25.0f : (dist < 60 && corner > 0 ? 45.0f : 85.0f);
        if (std::getenv("TOUR_DEBUG") && frame % 250 == 0)
            printf("t=%.0f next=%zu p=%.0f,%.1f,%.0f v=%.0f resets=%d\n", Time::time, next, p.x, p.y, p.z, car->speed,
                   mc->rescue->automaticResets);
        // Steering is proportional up to full lock at 25 degrees: 10 degrees off gives 0.4.
        Input::SetAxis("Horizontal", mathf::Clamp(angle / 25.0f, -1, 1));
        // Between the target and 15 above it the car coasts, which keeps it from switching between
        // throttle and brake. With a target of 45 it drives at 40, coasts at 50 and brakes at 61.
        Input::SetAxis("Vertical", car->speed < want ? 1.0f : (car->speed > want + 15 ? -0.6f : 0.0f));
        // A speed camera on the way freezes the world on its photo: drive on as its button would.
        mc->CallOperation("DisableCapturedSpeed");
        Frames(1);
    }
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    EXPECT_EQ(next, m.route.size()) << "route point " << next << " of " << m.route.size() << " at " << CarPos().x
                                    << "," << CarPos().z;
    for (const char* a : {"City", "Port", "Airport", "Offroad"}) EXPECT_TRUE(visited.count(a)) << a;
    // The lowest height over the whole drive is checked, so a fall through the ground fails the
    // test even if the car was put back on the road afterwards.
    EXPECT_GT(lowest, -2);
    EXPECT_TRUE(std::isfinite(CarPos().x));
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// The starters placed from "Events/EventStarters/": every level-0 starter of a fresh profile when all
// exist, and a challenge whose stored level has no prepared starter is simply absent.
TEST(WorldStarters, TheLevelZeroStartersAndAMissingLevelSkipped) {
    TempProfile profile;
    TempContent content("starters", {}, "StartersTest");
    int expected = 0;
    for (int k = 0; k < GamePlayManager::kStarterKinds; ++k)
        for (int i = 0; i < GamePlayManager::kStarterCount[k]; ++i) {
            // Level, kind and index form the path, the same function the placing code's paths come
            // from, so the test does not spell out the folder layout itself.
            const std::string path = GamePlayManager::StarterPath(0, GamePlayManager::kStarterKind[k], i);
            std::filesystem::create_directories(content.dir() / std::filesystem::path(path).parent_path());
            content.Write(path + ".json", R"({"name": ")" + std::string(GamePlayManager::kStarterKind[k]) +
                                              std::to_string(i) + R"(", "position": [10, 0, 20]})");
            ++expected;
        }
    EXPECT_EQ(expected, 26);
    Scene& s = content.scene();
    // Raised before the component is added, because adding it to an active object would start its
    // set-up, which needs a whole world. Lowered again at once so that later objects behave
    // normally.
    s.deferActivation++;  // only its placing runs here, not the whole set-up
    auto* gpm = s.CreateObject("Gpm")->AddComponent<GamePlayManager>();
    s.deferActivation--;
    gpm->eventsParent = s.CreateObject("Events");
    // An offset parent separates local from world placement: a local x of 10 under a parent at 100
    // must come out at 110.
    gpm->eventsParent->transform.SetPosition({100, 0, 0});
    gpm->PlaceStarters();
    ASSERT_EQ(gpm->eventsParent->transform.childCount(), 26);
    EXPECT_EQ(gpm->eventsParent->transform.GetChild(0)->gameObject->name, "TimeTrial0");
    EXPECT_NEAR(gpm->eventsParent->transform.GetChild(0)->position().x, 110, 1e-3f);  // placed under the parent
    // Time trial 2 at level 5, which has no starter: gone.
    Prefs::SetInt("TimeTrialLevel2", 5);
    // A fresh parent, so the second count does not include the 26 starters already placed under
    // the first.
    SceneObject* again = s.CreateObject("Events2");
    gpm->eventsParent = again;
    gpm->PlaceStarters();
    EXPECT_EQ(again->transform.childCount(), 25);
    EXPECT_FALSE(again->FindChild("TimeTrial2"));
}

// A prop whose wreck template is broken: the error is logged naming the template and the field, the
// prop goes as it would, and the game drives on without the wreck.
TEST_F(Freeroam, ABrokenTemplateATriggerSpawnsIsLoggedAndSkipped) {
    Load();
    // The real content, seen through links, beside a folder of broken templates.
    namespace fs = std::filesystem;
    const std::string previous = Resources::ContentRoot();
    // The process id keeps test processes running at the same time from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("nightline-broken-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Broken");
    // Links let the running world find its real content under the new root without copying it,
    // while the broken templates go into a folder of their own and leave the real content
    // untouched.
    for (const auto& entry : fs::directory_iterator(previous))
        fs::create_symlink(entry.path(), dir / entry.path().filename());
    // The two files break at different stages: this one is valid JSON with text where a number
    // belongs, the other ends in the middle of an array. Each stream is a temporary, closed at the
    // end of its statement, so the file is complete before it is read.
    std::ofstream(dir / "Broken/Wreck.json")
        << R"({"name": "Wreck", "components": [{"type": "Rigidbody", "mass": "heavy"}]})";
    std::ofstream(dir / "Broken/Torn.json") << R"({"name": "Torn", "children": [)";
    // Switched after Load, so the world itself came from the normal root and only templates loaded
    // from here on see the broken ones.
    Resources::SetContentRoot(dir.string());
    struct Case {
        const char* path;
        const char* named;  // what the log line must name besides the template
    };
    for (auto c : {Case{"Broken/Wreck", "\"mass\""}, Case{"Broken/Torn", "not valid JSON"}}) {
        SceneObject* o = scene->CreateObject("Prop");
        o->tag = "destructibleProp";
        // Far from the car, so physics cannot set off the trigger by itself. The dispatcher is
        // called directly and the prop is handled exactly once.
        o->transform.SetPosition({-2000, -50, -2000});
        o->AddComponent<DestructibleProp>()->objectToInstantiate = c.path;
        Collider* v = o->AddComponent<BoxCollider>();
        // Starts capturing after the prop is built and ends with this pass of the loop, so the
        // single expected line belongs to this template's failure.
        LogCapture log;
        EXPECT_NO_THROW(mc->triggers->CarTriggerEnter(*TheManager::carCollision, v)) << c.path;
        EXPECT_TRUE(o->destroyed()) << c.path;
        ASSERT_EQ(log.lines.size(), 1u) << c.path;
        EXPECT_NE(log.lines[0].find(std::string("\"") + c.path + "\""), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
        Frames(5);
        EXPECT_FALSE(scene->Find("Wreck")) << "nothing of the broken wreck is left";
    }
    // The root goes back before the folder is deleted, so nothing loaded later looks in a missing
    // place. remove_all deletes the links themselves and does not follow them into the real
    // content.
    Resources::SetContentRoot(previous);
    fs::remove_all(dir);
}

// Each tag the car's trigger dispatcher knows, met by a volume made on the spot.
TEST_F(Freeroam, EachTriggerTagDoesItsPart) {
    Load();
    CarTriggers& t = *mc->triggers;
    CarCollision& cc = *TheManager::carCollision;
    // Builds a volume with the given tag out of reach of the car, so that a handler runs when the
    // test calls it and not through a physics contact.
    auto volume = [&](const char* tag) {
        SceneObject* o = scene->CreateObject(std::string("Test_") + tag);
        o->tag = tag;
        o->transform.SetPosition({-2000, -50, -2000});  // out of the car's way
        return o->AddComponent<BoxCollider>();
    };
    // interactiveTrigger: the named operations, on entry and exit.
    {
        Collider* v = volume("interactiveTrigger");
        auto* it = v->gameObject->AddComponent<InteractiveTrigger>();
        it->voidEnterName = "CashBonusAreaEnter";
        it->voidExitName = "CashBonusAreaExit";
        t.CarTriggerEnter(cc, v);
        EXPECT_TRUE(mc->stunts->cashBonusActive);
        t.CarTriggerExit(cc, v);
        EXPECT_FALSE(mc->stunts->cashBonusActive);
        // An operation name comes from content, so a wrong one must not stop the game.
        it->voidEnterName = "NoSuchOperation";  // logged, not thrown
        EXPECT_NO_THROW(t.CarTriggerEnter(cc, v));
    }
    // cash: 200 and the note goes.
    {
        const int cash = Prefs::GetInt("Cash");
        Collider* v = volume("cash");
        t.CarTriggerEnter(cc, v);
        EXPECT_EQ(Prefs::GetInt("Cash"), cash + 200);
        EXPECT_TRUE(v->gameObject->destroyed());
    }
    // speedBoost: a booster while inside, the chase field of view widened by 7 and back.
    {
        // The original field of view is kept because leaving has to restore exactly that value,
        // not merely subtract something from a changed one.
        const float fov = TheManager::carCamera->minimumFOV;
        Collider* v = volume("speedBoost");
        t.CarTriggerEnter(cc, v);
        ASSERT_TRUE(t.boosterObject);
        EXPECT_EQ(TheManager::carCamera->minimumFOV, fov + 7);
        t.CarTriggerExit(cc, v);
        EXPECT_FALSE(t.boosterObject);
        EXPECT_EQ(TheManager::carCamera->minimumFOV, fov);
    }
    // tnt: the charge goes, the car is pushed.
    {
        Collider* v = volume("tnt");
        // The charge is moved under and beside the car because the push depends on where it lies.
        // Two frames are run so that the push shows up in the body's velocity.
        v->gameObject->transform.SetPosition(CarPos() + Vec3{0, -1, -2});
        t.CarTriggerEnter(cc, v);
        EXPECT_TRUE(v->gameObject->destroyed());
        Frames(2);
        EXPECT_GT(rb->velocity().Magnitude(), 1);
    }
    // detailArea: its first child shows inside and hides outside.
    {
        Collider* v = volume("detailArea");
        SceneObject* child = scene->CreateObject("Detail", v->gameObject);
        // Hidden first, so that the entry has something to change.
        child->SetActive(false);
        t.CarTriggerEnter(cc, v);
        EXPECT_TRUE(child->activeSelf());
        t.CarTriggerExit(cc, v);
        EXPECT_FALSE(child->activeSelf());
    }
    // event: the challenges' hook runs with the volume; leaving cancels.
    {
        int offered = 0, cancelled = 0;
        // Counters stand in for the challenges' own hooks, so the test sees how often the
        // dispatcher calls them. The volume must also be in triggerObject, from which a challenge
        // learns which starter was met.
        mc->onEventTrigger = [&] { ++offered; };
        mc->onEventTriggerCancel = [&] { ++cancelled; };
        Collider* v = volume("event");
        t.CarTriggerEnter(cc, v);
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(mc->triggerObject, v->gameObject);
        t.CarTriggerExit(cc, v);
        EXPECT_EQ(cancelled, 1);
    }
    // restartZone: nearest point, ties to the first; a zone met while restarting does nothing.
    {
        Collider* v = volume("restartZone");
        auto* r = v->gameObject->AddComponent<RestartCarPositions>();
        SceneObject* a = scene->CreateObject("A");
        SceneObject* b = scene->CreateObject("B");
        const Vec3 p = CarPos();
        // Both points lie exactly 10 units away, so only the order in the list can decide. The
        // first wins, which gives a restart x of p.x + 10.
        a->transform.SetPosition(p + Vec3{10, 0, 0});
        b->transform.SetPosition(p + Vec3{-10, 0, 0});
        r->restartPositions = {&a->transform, &b->transform};
        EXPECT_EQ(r->Nearest(p), &a->transform);
        t.CarTriggerEnter(cc, v);
        EXPECT_TRUE(mc->restartingCar);
        EXPECT_TRUE(cc.touched);
        EXPECT_NEAR(mc->pickups->restartPosition.x, p.x + 10, 1e-3f);
        // Cleared so that a second entry would show: if the zone were handled again while the car
        // is restarting, x would be back at p.x + 10.
        mc->pickups->restartPosition = {};
        t.CarTriggerEnter(cc, v);  // already restarting: nothing
        EXPECT_EQ(mc->pickups->restartPosition.x, 0);
    }
    // The navigation arrow floats over the car, turned towards its target.
    mc->CallOperation("InstantiateNavArrow", "CarShop");
    ASSERT_TRUE(mc->areas->navArrow);
    Frames(2);
    // The arrow floats 2.6 units above the car. The margin of 0.3 allows for the car's own
    // movement between the arrow's update and the reading.
    EXPECT_NEAR(mc->areas->navArrow->transform.position().y, CarPos().y + 2.6f, 0.3f);
    // An unknown tag is ignored.
    EXPECT_NO_THROW(t.CarTriggerEnter(cc, volume("noSuchTag")));
    // Every small template the world spawns builds.
    for (const char* path : {"Misc/TntEffect", "Misc/SpeedBooster", "Misc/NavArrow", "Misc/GravitySound",
                             "Misc/EngineCrashedSmoke", "Misc/PointBoxRigidbody", "Misc/AntiBoxRigidbody"})
        EXPECT_NO_THROW(Resources::Instantiate(Resources::Load(path), nullptr, scene)) << path;
}

}  // namespace
}  // namespace nl::test
