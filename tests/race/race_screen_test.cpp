// The race screen: start lights, speed texts, ranking, the final screen and the dolly hand-over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "profile/prefs.h"
#include "race/car_engine.h"
#include "race/race_cameras.h"
#include "race/race_driver.h"
#include "race/race_prize.h"
#include "race/race_rules.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// The number is cut, not rounded, so 99.99 reads "099", and anything below zero reads "000". The
// mph flag only drops the padding here: 55.5 gives "55" with no conversion, so the caller passes a
// speed already in the unit it wants shown.
TEST(RaceRules, SpeedTextsPadKilometresToThreeDigits) {
    struct Case {
        float speed;
        bool mph;
        const char* text;
    };
    for (auto c : {Case{7.9f, false, "007"},
                   {45, false, "045"},
                   {130, false, "130"},
                   {0, false, "000"},
                   {-12, false, "000"},
                   {99.99f, false, "099"},
                   {55.5f, true, "55"},
                   {7.2f, true, "7"}})
        EXPECT_EQ(RaceSpeedText(c.speed, c.mph), c.text) << c.speed;
}

// The place is one plus the number of others with a strictly larger figure. For 500 against 500,
// 600 and 700 two are ahead, which gives 3; the equal one does not count.
TEST(RaceRules, PositionCountsOpponentsStrictlyAhead) {
    struct Case {
        float player;
        std::array<float, 3> others;
        int position;
    };
    for (auto c : {Case{500, {400, 600, 300}, 2},
                   {500, {100, 200, 300}, 1},
                   {100, {200, 300, 400}, 4},
                   // A dead heat is no opponent ahead: the grid (all at 0) reads 1st, not 4th.
                   Case{0, {0, 0, 0}, 1},
                   {500, {500, 400, 300}, 1},
                   {500, {500, 600, 700}, 3}})
        EXPECT_EQ(RacePosition(c.player, c.others), c.position) << c.player;
    // The race run test searches the game's log for this same wording, so a change to the text has
    // to be made there too.
    EXPECT_STREQ(FinishedText(2), "You finished 2nd.");
    EXPECT_STREQ(FinishedText(1), "You finished 1st.");
    EXPECT_STREQ(FinishedText(3), "You finished 3rd.");
    EXPECT_STREQ(FinishedText(4), "You finished 4th.");
}

// Four bare cars (no physics), three lights and the screen's texts, as the race scene wires them.
class RaceScreen : public ::testing::Test {
protected:
    // The clock and the loop start from zero for each test, because the tests below name absolute
    // times such as 11.1 s.
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("RaceScreenTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("RaceScreenTest");
        // Activation is held back while the objects are built, so that the screen's manager wakes
        // with its cars, lamps, cameras and labels already in place.
        scene->deferActivation++;
        SceneObject* uiObj = scene->CreateObject("UiManager");
        ui = uiObj->AddComponent<UiManager>();
        // The car and the tracker with the same index sit on the same object. Index 0 is the
        // player throughout the tests.
        for (int k = 0; k < 4; ++k) {
            SceneObject* c = scene->CreateObject("Car " + std::to_string(k));
            ui->car.push_back(c->AddComponent<CarEngine>());
            trackers[k] = c->AddComponent<TrackManager>();
        }
        for (int k = 0; k < 3; ++k) ui->startLights[k] = scene->CreateObject("Light " + std::to_string(k));
        // The names matter: the camera label shows the name of the active camera's object, and the
        // cycling tests compare against it.
        for (const char* n : {"Chase", "Driver Camera"}) ui->cameras.push_back(scene->CreateObject(n));
        ui->finalMenu = scene->CreateObject("Final");
        ui->txtFinal = ui->finalMenu->AddComponent<UiLabel>();
        ui->pos1 = scene->CreateObject("Pos")->AddComponent<UiLabel>();
        ui->txtLap = scene->CreateObject("Lap")->AddComponent<UiLabel>();
        ui->txtCamName = scene->CreateObject("CamName")->AddComponent<UiLabel>();
        ui->speedometer = scene->CreateObject("Speedometer");
        ui->interiorHi = scene->CreateObject("InteriorHi");
        ui->interiorLow = scene->CreateObject("InteriorLow");
        // The hold is released first, then each root object is activated by hand, since nothing
        // else has done it for the objects made above.
        scene->deferActivation--;
        for (auto* o : scene->RootObjects()) scene->ActivatePending(o);
    }
    void TearDown() override { SceneManager::Unload(); }
    // Takes a point on the race clock, not a duration; for a duration, add Time::time as the prize
    // test does. The small tolerance keeps the rounding of many summed 1/60 steps from costing an
    // extra frame. A time already past runs no frames.
    void RunTo(float seconds) {
        while (Time::time + 1e-4f < seconds) loop.Frame(1 / 60.f);
    }
    // One character for each lamp in array order, so "010" means that only the middle lamp is lit.
    std::string Lights() const {
        std::string s;
        for (auto* l : ui->startLights) s += l->activeSelf() ? '1' : '0';
        return s;
    }
    GameLoop loop;
    Scene* scene = nullptr;
    UiManager* ui = nullptr;
    // Tests write progressDistance here directly to place the cars in the race, as these bare cars
    // have no physics to drive them.
    std::array<TrackManager*, 4> trackers{};
};

// Lamps change at 5, 7 and 9 seconds, each one replacing the last, and the cars go at 11. The
// beats sample 0.1 s on either side of a change, about six frames, and must stay in rising order
// because the clock only runs forward.
TEST_F(RaceScreen, LightsComeOnEveryWaitTimeAndReleaseTheCarsAtEleven) {
    // No frame has run yet, so these values must come from the activation in SetUp.
    EXPECT_EQ(scene->controller, ui);
    EXPECT_EQ(ui->txtCamName->text, "Change camera");
    for (auto* c : ui->car) EXPECT_FALSE(c->start) << "held on the grid";
    struct Beat {
        float at;
        const char* lights;
        bool released;
    };
    struct Count {
        float at;
        const char* text;
    };
    // The countdown on the screen goes with the lamps; green puts the last red lamp out.
    for (auto b : {Beat{4.9f, "000", false},
                   {5.1f, "100", false},
                   {6.9f, "100", false},
                   {7.1f, "010", false},
                   {9.1f, "001", false},
                   {10.9f, "001", false},
                   {11.1f, "000", true}}) {
        RunTo(b.at);
        EXPECT_EQ(Lights(), b.lights) << "at " << b.at << " s";
        static const Count counts[] = {{4.9f, "GET READY"}, {5.1f, "3"},  {6.9f, "3"},   {7.1f, "2"},
                                       {9.1f, "1"},         {10.9f, "1"}, {11.1f, "GO!"}};
        // Exact float comparison works because both tables spell their times with the same
        // literals. A beat without an equal entry here gets no check of its text, so add new times
        // to both tables.
        for (const auto& c : counts)
            if (c.at == b.at) {
                EXPECT_EQ(ui->countdownText, c.text) << "at " << b.at << " s";
            }
        EXPECT_EQ(ui->running, b.released) << "at " << b.at << " s";
        for (auto* c : ui->car) EXPECT_EQ(c->start, b.released) << "at " << b.at << " s";
    }
    EXPECT_EQ(ui->pos1->text, "1") << "the grid reads 1st while everyone is level";
    RunTo(12.7f);
    EXPECT_EQ(ui->countdownText, "") << "GO! goes after a moment";
}

TEST(RaceRules, TheStandingOrdersTheGridBehindTheLineWhereEveryProgressIsZero) {
    SceneManager::RegisterBuilder("StandingTest", [](Scene&) {});
    Scene& s = SceneManager::LoadSceneNow("StandingTest");
    std::array<TrackManager*, 4> t{};
    for (int k = 0; k < 4; ++k) {
        SceneObject* o = s.CreateObject("Car" + std::to_string(k));
        t[k] = o->AddComponent<TrackManager>();
        // The reference point lies at the origin facing +z, and the cars stand behind it at z =
        // -6, -13, -20 and -27, alternating sides. Progress is 0 for all four, so only these
        // places can tell them apart.
        t[k]->progressPoint = {{0, 0, 0}, {0, 0, 1}};
        o->transform.SetPosition({k % 2 ? 3.2f : -3.2f, 0, -(6.0f + 7.0f * k)});
    }
    // The player in the last slot is 4th, not 1st.
    EXPECT_EQ(
        RacePosition(RaceStanding(*t[3]), {RaceStanding(*t[0]), RaceStanding(*t[1]), RaceStanding(*t[2])}),
        4);
    EXPECT_EQ(
        RacePosition(RaceStanding(*t[0]), {RaceStanding(*t[1]), RaceStanding(*t[2]), RaceStanding(*t[3])}),
        1);
    // Once moving, the progress leads.
    t[3]->progressDistance = 50;
    // Progress outweighs the place on the grid: car 3 still stands 21 m behind car 0 but now ranks
    // ahead of it.
    EXPECT_GT(RaceStanding(*t[3]), RaceStanding(*t[0]));
    SceneManager::Unload();
}

// The hand-over comes at 6 s, when the first lamp is already lit. A restarted sequence releases
// the cars at 6 + 11 = 17 s, while one that merely carried on would have done so at 11.
TEST_F(RaceScreen, TheGridHandOverRestartsTheLights) {
    RunTo(6);
    ui->IniciaStartGird();
    EXPECT_TRUE(ui->cameras[0]->activeSelf());
    RunTo(16.9f);
    EXPECT_FALSE(ui->running) << "the restarted sequence runs its full eleven seconds";
    RunTo(17.1f);
    EXPECT_TRUE(ui->running);
}

TEST_F(RaceScreen, FinalScreenShowsOnceThePlayerPassesTheLastLapAndKeepsThePosition) {
    RunTo(11.1f);
    ui->totalLaps = 3;
    // A lap counts as 1860 here, so three laps end at 5580. Car 1 is already past that at 5630 and
    // the other two are short of it, which makes the player second.
    trackers[1]->progressDistance = 3 * 1860 + 50;
    trackers[2]->progressDistance = 3 * 1860 - 200;
    trackers[3]->progressDistance = 3 * 1860 - 400;
    // One short of the line: 5579 is still lap 3. The step to 5580 below makes it lap 4, which is
    // past totalLaps and brings up the final screen.
    trackers[0]->progressDistance = 3 * 1860 - 1;
    loop.Frame(1 / 60.f);
    EXPECT_EQ(ui->lap, 3);
    EXPECT_FALSE(ui->finalMenu->activeSelf());
    LogCapture log;
    trackers[0]->progressDistance = 3 * 1860;
    loop.Frame(1 / 60.f);
    EXPECT_EQ(ui->lap, 4);
    EXPECT_EQ(ui->txtLap->text, "3") << "a three-lap race never reads LAP 4";
    EXPECT_TRUE(ui->finalMenu->activeSelf());
    EXPECT_EQ(ui->txtFinal->text, "You finished 2nd.");
    EXPECT_TRUE(log.Contains("You finished 2nd."));
    for (auto* c : ui->cameras) EXPECT_FALSE(c->activeSelf());
    // The others drive on past the finished player; the result stands.
    trackers[2]->progressDistance = trackers[3]->progressDistance = 4 * 1860;
    // At 7440 these two are now ahead of the player's 5580, as car 1 is, so a position worked out
    // afresh would read 4th. All four are also past three laps, which AllCarsFinished needs.
    loop.Frame(1 / 60.f);
    EXPECT_EQ(ui->txtFinal->text, "You finished 2nd.");
    EXPECT_TRUE(ui->AllCarsFinished());
}

TEST_F(RaceScreen, TheFinishPaysThePlacesPrizeOnceAndCountsItUp) {
    test::TempProfile profile;
    Prefs::SetInt("Cash", 100);
    // The list starts with first place at index 0. The player comes second behind car 1, so 1500
    // is added to the 100 in the wallet.
    ui->prizes.cashByPlace = {3000, 1500, 800, 300};
    ui->txtPrize = scene->CreateObject("Prize")->AddComponent<UiLabel>();
    RunTo(11.1f);
    trackers[1]->progressDistance = 3 * 1860 + 50;
    trackers[0]->progressDistance = 3 * 1860;
    loop.Frame(1 / 60.f);
    ASSERT_TRUE(ui->finalMenu->activeSelf());
    EXPECT_EQ(ui->prizeWon, 1500);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1600) << "paid at once, before the count-up";
    EXPECT_NE(ui->txtPrize->text, "PRIZE  +1,500") << "the prize counts up from 0";
    RunTo(Time::time + 2);
    EXPECT_EQ(ui->txtPrize->text, "PRIZE  +1,500");
    // The others finish after the player and the screen stays: nothing is paid again.
    trackers[2]->progressDistance = trackers[3]->progressDistance = 4 * 1860;
    RunTo(Time::time + 1);
    // Reopening the profile makes the check read what was stored, not just what the running game
    // remembers.
    profile.Reopen();
    EXPECT_EQ(Prefs::GetInt("Cash"), 1600);
}

TEST(RacePrize, PaysTheTopOfTheWalletAtMostAndRefusesBrokenPrizeLists) {
    test::TempProfile profile;
    RacePrizes prizes;
    prizes.cashByPlace = {3000, 0, 800, 300};
    Prefs::SetInt("Cash", 2147483000);
    // The wallet stops at the largest 32-bit int: 2147483647 - 2147483000 leaves room for 647 of
    // the 3000, and the return value is the sum really paid.
    EXPECT_EQ(PayRacePrize(prizes, 1), 647);
    EXPECT_EQ(Prefs::GetInt("Cash"), 2147483647);
    // Second place is listed at 0 and fifth has no entry among the four; both pay nothing and
    // raise no error.
    EXPECT_EQ(PayRacePrize(prizes, 2), 0);
    EXPECT_EQ(PayRacePrize(prizes, 5), 0);
    // Content without a "prizes" key is accepted and pays nothing, unlike the malformed lists
    // below.
    EXPECT_EQ(ReadRacePrizes(nlohmann::json::parse("{}"), "Race.json").cashByPlace[0], 0);
    // In turn: too few entries, a negative, a fraction, a string in place of the list, and a
    // number too large for an int. Each must throw an error that names both the file and the key.
    for (const char* bad :
         {R"({"prizes": [1, 2, 3]})", R"({"prizes": [1, 2, 3, -4]})", R"({"prizes": [1, 2.5, 3, 4]})",
          R"({"prizes": "lots"})", R"({"prizes": [1, 2, 3, 1e30]})"}) {
        try {
            ReadRacePrizes(nlohmann::json::parse(bad), "Race/Race.json");
            ADD_FAILURE() << bad;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Race/Race.json: \"prizes\""), std::string::npos)
                << e.what();
        }
    }
}

// The second call wraps round from the last camera to the first, and the interior has to go off
// again with it.
TEST_F(RaceScreen, CyclingToTheDriverCameraShowsTheInterior) {
    ui->NextCamera();
    EXPECT_EQ(ui->txtCamName->text, "Driver Camera");
    EXPECT_EQ(ui->car[0]->interiorActive, 1);
    EXPECT_TRUE(ui->interiorHi->activeSelf());
    EXPECT_FALSE(ui->speedometer->activeSelf());
    ui->NextCamera();
    EXPECT_EQ(ui->txtCamName->text, "Chase");
    EXPECT_EQ(ui->car[0]->interiorActive, 0);
    EXPECT_TRUE(ui->cameras[0]->activeSelf());
    EXPECT_FALSE(ui->cameras[1]->activeSelf());
}

TEST_F(RaceScreen, CyclingSkipsEmptyCameraSlotsAndDoesNothingWithoutCameras) {
    SceneObject* chase = ui->cameras[0];
    SceneObject* driver = ui->cameras[1];
    // From slot 0 the search passes 1 and 2 and stops at 3. From 3 it passes 4, wraps and stops at
    // 0.
    ui->cameras = {chase, nullptr, nullptr, driver, nullptr};
    ui->NextCamera();
    EXPECT_EQ(ui->currentActiveCam, 3);
    EXPECT_EQ(ui->txtCamName->text, "Driver Camera");
    EXPECT_FALSE(chase->activeSelf());
    EXPECT_TRUE(driver->activeSelf());
    ui->NextCamera();  // past the end and round the empty slot
    EXPECT_EQ(ui->currentActiveCam, 0);
    EXPECT_EQ(ui->txtCamName->text, "Chase");
    EXPECT_TRUE(chase->activeSelf());

    // With no camera in any slot the search still has to end, and it must leave the index, the
    // label and the active camera as they were.
    ui->cameras = {nullptr, nullptr};
    ui->NextCamera();
    EXPECT_EQ(ui->currentActiveCam, 0);
    EXPECT_EQ(ui->txtCamName->text, "Chase") << "nothing to switch to";
    EXPECT_TRUE(chase->activeSelf());
}

TEST_F(RaceScreen, TheDriverCameraTakesItsCarFromTheTemplate) {
    // The camera is listed before the seat it targets, so the reference has to resolve to a
    // sibling that comes later in the template.
    auto car = [](const char* path) {
        return nlohmann::json{
            {"name", "Car"},
            {"components", {{{"type", "CarEngine"}}}},
            {"children",
             {{{"name", "Cam"}, {"components", {{{"type", "DriverCam"}, {"target", "Seat"}, {"car", path}}}}},
              {{"name", "Seat"}}}}};
    };
    SceneObject* built = Resources::Build(car(""), "test car", *scene, nullptr);
    auto* cam = built->FindChild("Cam")->GetComponent<DriverCam>();
    EXPECT_EQ(cam->car, built->GetComponent<CarEngine>());
    EXPECT_EQ(cam->target, &built->FindChild("Seat")->transform);

    // "Seat" exists but carries no CarEngine, and "Boot" names no object at all. Both must fail
    // while the template is built, with an error that points at the "car" field.
    for (const char* bad : {"Seat", "Boot"}) {
        try {
            Resources::Build(car(bad), "test car", *scene, nullptr);
            ADD_FAILURE() << bad << " was taken as the car";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("\"car\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(RaceScreen, TheDollyHandsOverNearItsGoalAndLooksAtTheTargetFirst) {
    SceneObject* target = scene->CreateObject("Target");
    auto place = [&](float distance) {
        SceneObject* cam = scene->CreateObject("Dolly");
        cam->transform.SetPosition({0, 0, -distance});
        auto* d = cam->AddComponent<StartingGridDollyCam>();
        d->target = &target->transform;
        d->camManager = ui;
        return d;
    };
    StartingGridDollyCam* near = place(2.5f);
    StartingGridDollyCam* far = place(8);
    // Exactly one frame, as the last check expects a single step: 4 m/s for 1/60 s takes the far
    // camera from -8 to about -7.933.
    loop.Frame(1 / 60.f);
    EXPECT_FALSE(near->gameObject->activeSelf()) << "2.5 m: handed over at once";
    EXPECT_TRUE(ui->cameras[0]->activeSelf());
    EXPECT_TRUE(far->gameObject->activeSelf());
    EXPECT_TRUE(far->lookAtTarget) << "8 m is inside the look distance";
    EXPECT_NEAR(far->transform->position().z, -8 + 4 / 60.f, 1e-4f) << "still moving at its speed";
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// One style for both HUDs: the race speedometer lays out its speed, unit and gear as the arena's does,
// and the unit never touches the digits.
TEST(RaceContent, TheRaceSpeedometerMatchesTheArenasAndTheUnitKeepsClearOfTheDigits) {
    // Takes the first component of the named child, so the label must come first in its list. If
    // nothing matches, the failure is recorded and an empty object returned, on which the later
    // at() calls throw and end the test.
    auto label = [](const nlohmann::json& root, const char* panel, const char* name) {
        for (const auto& p : root.at("children"))
            if (p.at("name") == panel)
                for (const auto& c : p.at("children"))
                    if (c.at("name") == name) return c.at("components").at(0);
        ADD_FAILURE() << panel << "/" << name;
        return nlohmann::json::object();
    };
    const auto& race = Resources::Load("Race/RaceMenu").data;
    const auto& arena = Resources::Load("Arena/Hud").data;
    // The two HUDs name the same labels differently; each row pairs the race's name with the
    // arena's.
    const struct {
        const char *race, *arena;
    } pairs[] = {{"TxtSpeed", "Speed"}, {"TxtKm", "Unit"}, {"GearTitle", "GearTitle"}, {"TxtGear", "Gear"}};
    for (const auto& p : pairs) {
        const auto r = label(race, "Speedometer", p.race), a = label(arena, "Speedometer", p.arena);
        EXPECT_EQ(r.at("fontSize"), a.at("fontSize")) << p.race;
        EXPECT_EQ(r.at("size"), a.at("size")) << p.race;
        EXPECT_EQ(r.at("alignment"), a.at("alignment")) << p.race;
    }
    for (const auto* hud : {&race, &arena}) {
        const bool isRace = hud == &race;
        const auto speed = label(*hud, "Speedometer", isRace ? "TxtSpeed" : "Speed");
        const auto unit = label(*hud, "Speedometer", isRace ? "TxtKm" : "Unit");
        // Offsets are taken as the centres of the boxes, so an edge is half a width away. A speed
        // box 100 wide at 0 ends at 50, and a unit box 40 wide must then sit at 74 or beyond to
        // leave the gap of 4.
        const float speedRight = speed.at("offset")[0].get<float>() + speed.at("size")[0].get<float>() / 2;
        const float unitLeft = unit.at("offset")[0].get<float>() - unit.at("size")[0].get<float>() / 2;
        EXPECT_GE(unitLeft - speedRight, 4) << (isRace ? "race" : "arena");
        EXPECT_EQ(unit.at("text"), "KPH");
    }
}

}  // namespace
}  // namespace nl
