// A scripted tour of every screen a player meets (the garage's menus, editors and dialogs; the world's
// HUD, pause, market and each challenge kind from its offer to its results; the race), headless at
// 1280 x 720 and 2400 x 1080 with the on-screen controls and without, and a 4:3 tablet with them. Each screen
// is audited through its fade-in (support/ui_audit.h): labels readable on their fills, never over each other
// nor wider than their rects, no two buttons over each other, nothing behind an open dialog reachable.
//
// Findings that are known and routed to their owners are listed below: the test prints them and
// fails only on new ones. The list shrinks as fixes land; an entry no longer found is printed too.
#include "support/ui_audit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_widgets.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/main_menu.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "race/ui_manager.h"
#include "shell/scene_loader.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"
#include "world/menu_controller.h"

namespace nl::test {
namespace {

// Known findings, by a part of their text, each with where it is being mended.
struct Known {
    const char* tour;  // the test that meets it
    const char* text;  // a part of the finding
};
const std::vector<Known> kKnown = {
    // Starters close together on the pause map: their cursors overlap where the map is dense. Each
    // still opens its own panel; a denser map needs clustered cursors (world areas, not routed yet).
    {"World", "pauseMap/Cursors/MapCursor_"},
    // The upgrade menu's help bubble button sits on the engine row and under the market button in
    // the top left (garage help bubbles and market, garage-rules).
    {"Garage", "UpgradeParent/UpgradeList/UpgradeQuestionMark overlap"},
    // The race's countdown text ("GET READY", then its last beat, which stays after the start) shows
    // under "PAUSED" (the race pause menu, ui-flows).
    {"Race", "and RaceMenu/Pause/Title \"PAUSED\" overlap"},
    // On a 4:3 tablet the time trial's "CHECKPOINT" row reaches under the world HUD's distance in the
    // top left: the challenge dashboards need a narrower counter row there (challenge HUD layout).
    {"World",
     "and ChallengeHud/gamePlayParent/timeTrialDashboardParent/TtCheckpointTitle \"CHECKPOINT\" overlap"},
};

// The audit itself, on a small screen with one fault of each kind it looks for.
TEST(UiAuditChecks, EachKindOfFaultIsFoundAndNamed) {
    SceneManager::RegisterBuilder("UiAuditChecks", [](Scene&) {});
    Scene& s = SceneManager::LoadSceneNow("UiAuditChecks");
    Screen::width = 1280;
    Screen::height = 720;
    auto widget = [&](auto* type, const char* name, SceneObject* parent, Vec2 offset, Vec2 size) {
        auto* w = s.CreateObject(name, parent)->AddComponent<std::remove_pointer_t<decltype(type)>>();
        w->offset = offset;
        w->size = size;
        return w;
    };
    // A white button with a white label, as a blank button was.
    auto* blank = widget((UiSprite*)nullptr, "Blank", nullptr, {-400, 0}, {220, 64});
    blank->gameObject->AddComponent<UiButton>();
    widget((UiLabel*)nullptr, "Label", blank->gameObject, {}, {210, 60})->text = "RETRY";
    // Two labels over each other, one of them wider than its rect.
    widget((UiLabel*)nullptr, "Title", nullptr, {0, 200}, {400, 50})->text = "CHECKPOINT";
    widget((UiLabel*)nullptr, "Score", nullptr, {20, 205}, {40, 50})->text = "Smash: +300";
    // Two buttons over each other, and a dialog that does not cover one behind it.
    auto* nos = widget((UiSprite*)nullptr, "Nos", nullptr, {300, -200}, {120, 120});
    nos->gameObject->AddComponent<UiButton>();
    auto* leave = widget((UiSprite*)nullptr, "Leave", nullptr, {330, -180}, {170, 56});
    leave->gameObject->AddComponent<UiButton>();
    GameLoop loop;
    loop.Frame(1 / 60.0f);
    UiAudit audit;
    audit.Check(s, "before");
    auto has = [&](const std::string& part) {
        for (const std::string& f : audit.findings)
            if (f.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("label Blank/Label \"RETRY\" has contrast 1.0 on its fill Blank"));
    EXPECT_TRUE(has("labels Title \"CHECKPOINT\" and Score \"Smash: +300\" overlap"));
    EXPECT_TRUE(has("label Score \"Smash: +300\" does not fit its rect"));
    EXPECT_TRUE(has("buttons Nos and Leave overlap"));

    // Once a dialog is open, a widget behind it that still took a click would be named; one that is
    // properly covered is not.
    auto* dialog = widget((UiPanel*)nullptr, "Dialog", nullptr, {}, {300, 200});
    MakeModal(dialog->gameObject, [] {});
    loop.Frame(1 / 60.0f);
    audit.Check(s, "dialog");
    EXPECT_FALSE(has("behind the open dialog")) << "the toolkit lets nothing through";
    EXPECT_EQ(audit.findings.size(), 4u) << "each finding once";
    SceneManager::Unload();
}

struct Config {
    int w, h;
    bool touch;
};
std::string Name(const Config& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + (c.touch ? "_touch" : "_keys");
}

class UiAuditTour : public ::testing::TestWithParam<Config> {
protected:
    void SetUp() override {
        RegisterAllModules();
        Screen::width = GetParam().w;
        Screen::height = GetParam().h;
        profile = std::make_unique<TempProfile>();
        Adverts::Reset();
        if (GetParam().touch) Prefs::SetInt("ShowTouchControls", 1);
    }
    void TearDown() override {
        SceneManager::Unload();
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
        Input::Reset();
        Time::timeScale = 1;
        Screen::width = 1280;
        Screen::height = 720;
    }
    Scene& Load(const std::string& name) {
        SceneManager::Unload();
        TheManager::Reset();
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        SceneLoaderManager::sceneNameToLoad.clear();
        if (GetParam().touch) Prefs::SetInt("ShowTouchControls", 1);
        scene = &SceneManager::LoadSceneNow(name);
        return *scene;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.0f);
    }
    // The screen through its fade-in: audited on its first frames and once settled.
    void Look(const std::string& screen) {
        const std::string name = screen + " at " + Name(GetParam());
        for (int i = 0; i < 5; ++i) {
            Frames(i == 0 ? 1 : 4);
            audit.Check(*scene, name);
        }
        Frames(20);
        audit.Check(*scene, name);
    }
    // A named operation of the scene's controller; one the screen does not offer now is logged.
    void Call(const std::string& op, const std::string& arg = "") {
        try {
            scene->controller->CallOperation(op, arg);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the tour's step \"" << op << "\" failed: " << e.what();
        }
        Frames(1);
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
    void Report() {
        const std::string tour = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::vector<std::string> fresh;
        for (const std::string& f : audit.findings) {
            bool known = false;
            for (const Known& k : kKnown) known |= f.find(k.text) != std::string::npos;
            std::printf("%s%s\n", known ? "known: " : "NEW: ", f.c_str());
            if (!known) fresh.push_back(f);
        }
        for (const Known& k : kKnown) {
            if (tour.rfind(k.tour, 0) != 0) continue;
            bool seen = false;
            for (const std::string& f : audit.findings) seen |= f.find(k.text) != std::string::npos;
            if (!seen) std::printf("no longer found: %s\n", k.text);
        }
        std::string all;
        for (const std::string& f : fresh) all += "\n  " + f;
        EXPECT_TRUE(fresh.empty()) << fresh.size() << " finding(s):" << all;
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    Scene* scene = nullptr;
    UiAudit audit;
};

TEST_P(UiAuditTour, Garage) {
    MainGarageManager::mainGarageOpenedCount = 0;
    MainGarageManager::hourSet = false;
    Load(MainGarageManager::kSceneName);
    Look("garage welcome dialog");
    Call("DisableCareerCreatedParent");
    Look("garage main menu");
    Call("OpenCars");
    Look("garage cars");
    Call("NextCar");
    Look("garage cars, a car for sale");
    Call("BuyCar");
    Look("garage not-enough dialog");
    Call("CloseMessage");
    Prefs::SetInt("Cash", 10000000);
    Prefs::SetInt("Diamond", 1000);
    Call("BuyCar");
    Look("garage purchase dialog");
    Call("BuyNo");
    Call("PreviousCar");
    Call("BackButton");
    auto* mg = scene->FindComponent<MainGarageManager>();
    ASSERT_NE(mg, nullptr);
    // Back steps up to the main menu, however many the path took.
    auto backToMain = [&] {
        for (int i = 0; i < 4 && !(mg->mainMenu->isOpen() && mg->currentAltMenu.empty()); ++i)
            Call("BackButton");
        ASSERT_TRUE(mg->mainMenu->isOpen() && mg->currentAltMenu.empty())
            << "the back steps do not reach the main menu";
    };
    for (const char* menu : {"OpenUpgrade", "OpenPaint", "OpenSettings", "OpenMaps", "DriveButton"}) {
        Call(menu);
        Look(std::string("garage ") + menu);
        if (std::string(menu) == "OpenPaint")
            for (const char* editor : {"OpenRims", "OpenVinyls", "OpenLeds", "OpenWindowTint",
                                       "OpenTuningStance", "OpenHoods", "OpenSpoilers"}) {
                Call(editor);
                Look(std::string("garage ") + editor);
                Call("BackButton");
            }
        backToMain();
    }
    Call("ExitGameButton");
    Look("garage leave dialog");
    Report();
}

TEST_P(UiAuditTour, World) {
    Prefs::SetInt("Cash", 5000);
    Load("Freeroam");
    Frames(30);
    Look("world HUD");
    Call("PauseGame");
    Look("world pause");
    Call("OpenPauseSettings");
    Look("world pause settings");
    Call("OpenPauseGeneral");
    Call("OpenMarket");
    Look("world market");
    Call("MarketOffer", "0");
    Look("world market, an offer");
    Call("MarketCloseNotEnough");
    Call("MarketCloseConfirmation");
    Call("CloseMarket");
    Call("PlayGame");
    Frames(10);

    ChallengeRunner* runner = scene->FindComponent<WorldChallenges>()->runner;
    using State = ChallengeRunner::State;
    for (const char* starter : {"TimeTrial0", "Parkour0", "StreetShow0", "DriftExtreme0"}) {
        SceneObject* s = scene->Find(starter);
        ASSERT_TRUE(s) << starter;
        runner->ActivateEventTriggerParent(s->GetComponentInChildren<EventProperties>());
        ASSERT_EQ(runner->state(), State::Offered) << starter;
        Look(std::string(starter) + " offer");
        runner->ActivateAcceptBetParent();
        Look(std::string(starter) + " stake dialog");
        runner->StartEvent();
        Look(std::string(starter) + " countdown");
        ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Running; }, 20)) << starter;
        Frames(60);
        Look(std::string(starter) + " run");
        runner->FailedEvent();
        Frames(60 * 3);
        Look(std::string(starter) + " fail screen");
        runner->LeaveButton();
        ASSERT_TRUE(RunUntil([&] { return runner->state() == State::FreeRoam; }, 5)) << starter;
        Frames(10);
    }
    SceneObject* first = scene->Find("TimeTrial0");
    runner->ActivateEventTriggerParent(first->GetComponentInChildren<EventProperties>());
    runner->ActivateAcceptBetParent();
    runner->StartEvent();
    ASSERT_TRUE(RunUntil([&] { return runner->state() == State::Running; }, 20));
    runner->FinishedEvent();
    SceneObject* cont = scene->FindComponent<WorldChallenges>()->host.hud.Find("continueButtonWidgetObject");
    RunUntil([&] { return cont && cont->activeInHierarchy(); }, 12);
    Look("results screen");
    Call("ReplayRun");
    Frames(60 * 6);
    Look("replay");
    Call("PauseReplay");
    Look("replay paused");
    Call("ExitReplay");
    Frames(10);
    Look("results screen after its replay");
    Report();
}

TEST_P(UiAuditTour, Race) {
    Load("Race");
    Look("race start");
    Call("TogglePause");
    Look("race pause during the start");
    Call("TogglePause");
    Frames(60 * 12);
    Look("race run");
    Call("TogglePause");
    Look("race pause");
    Call("TogglePause");
    Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, UiAuditTour,
                         ::testing::Values(Config{1280, 720, false}, Config{1280, 720, true},
                                           Config{2400, 1080, false}, Config{2400, 1080, true},
                                           Config{1024, 768, true}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace nl::test
