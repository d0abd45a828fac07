// A scripted tour of every screen a player meets (the garage's menus, editors, dialogs and market; the
// world's HUD, pause, market and its dialogs, each challenge kind from its offer to its results and the
// speed camera from its panel to its catch; the race from its start to its results), headless at
// 1280 x 720 and 2400 x 1080 with the on-screen controls and without, and a 4:3 tablet with them. Each
// screen is audited through its fade-in (support/ui_audit.h): labels readable on their fills, never over
// each other nor wider than their rects, no two buttons over each other, nothing behind an open dialog
// reachable. Every finding fails the tour, named by its screen and widgets.
#include "support/ui_audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/strings.h"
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
    // A dark button that lets most of the scene through: readable at night, not under a street lamp.
    auto* faint = widget((UiSprite*)nullptr, "Faint", nullptr, {-400, -200}, {220, 64});
    faint->color = {0.1f, 0.12f, 0.18f, 0.3f};
    faint->gameObject->AddComponent<UiButton>();
    widget((UiLabel*)nullptr, "Label", faint->gameObject, {}, {210, 60})->text = "CAMERA";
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
    EXPECT_TRUE(has("label Faint/Label \"CAMERA\" has contrast 1.9 on its fill Faint over a bright scene"));

    // Once a dialog is open, a widget behind it that still took a click would be named; one that is
    // properly covered is not.
    auto* dialog = widget((UiPanel*)nullptr, "Dialog", nullptr, {}, {300, 200});
    MakeModal(dialog->gameObject, [] {});
    loop.Frame(1 / 60.0f);
    audit.Check(s, "dialog");
    EXPECT_FALSE(has("behind the open dialog")) << "the toolkit lets nothing through";
    EXPECT_EQ(audit.findings.size(), 5u) << "each finding once";
    SceneManager::Unload();
}

struct Config {
    int w, h;
    bool touch;
    const char* language = language::kEnglish;
};
std::string Name(const Config& c) {
    const std::string lang = c.language;
    return std::to_string(c.w) + "x" + std::to_string(c.h) + (c.touch ? "_touch" : "_keys") +
           (lang == language::kEnglish ? "" : "_zh");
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
        Strings::Use(GetParam().language);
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
        Strings::Use(language::kEnglish);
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
        std::string all;
        for (const std::string& f : audit.findings) all += "\n  " + f;
        EXPECT_TRUE(audit.findings.empty()) << audit.findings.size() << " finding(s):" << all;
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
    // The market over the showroom: too few diamonds, then a trade asked, confirmed and done.
    Prefs::SetInt("Diamond", 0);
    Call("OpenMarket");
    Look("garage market");
    Call("AskConfirmation", "0");
    Look("garage market, not enough diamonds");
    Call("CloseNotEnoughDiamonds");
    Prefs::SetInt("Diamond", 1000);
    Call("AskConfirmation", "0");
    Look("garage market confirmation");
    Call("Confirm");
    Look("garage market, trade done");
    Call("ContinueButton");
    Call("CloseMarket");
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
    Prefs::SetInt("Diamond", 0);
    Call("MarketOffer", "0");
    Look("world market, not enough diamonds");
    Call("MarketCloseNotEnough");
    Prefs::SetInt("Diamond", 1000);
    Call("MarketOffer", "0");
    Look("world market confirmation");
    Call("MarketConfirm");
    Look("world market, trade done");
    Call("MarketContinue");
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
        // A new top speed on the way: its banner and the run's title and dashboard both read.
        MenuController* mc = scene->FindComponent<MenuController>();
        mc->widgets.SetText("topSpeedLabel", "最高速度: 188 KPH");
        mc->widgets.FadeIn("topSpeedParent");
        Look(std::string(starter) + " run, a new top speed");
        runner->FailedEvent();
        Frames(60 * 3);
        Look(std::string(starter) + " fail screen");
        runner->LeaveButton();
        ASSERT_TRUE(RunUntil([&] { return runner->state() == State::FreeRoam; }, 5)) << starter;
        Frames(10);
    }
    // A speed camera: its panel on the way in, then passed too slowly, then fast enough.
    {
        SceneObject* cam = scene->Find("SpeedCamera0");
        ASSERT_TRUE(cam);
        auto* record = cam->GetComponentInChildren<EventProperties>();
        auto* keeper = cam->GetComponentInChildren<SpeedCameraKeeper>();
        ASSERT_TRUE(record && keeper);
        VehicleController* car = TheManager::carController;
        ASSERT_TRUE(car);
        runner->EventInfo(cam);
        Look("speed camera on the way in");
        car->speed = std::max(keeper->requiredSpeed - 20, 35.0f);
        runner->SpeedCamera(record, keeper->requiredSpeed, Quat::Identity());
        Look("speed camera, too slow");
        Frames(60 * 4);
        car->speed = keeper->requiredSpeed + 5;
        runner->SpeedCamera(record, keeper->requiredSpeed, Quat::Identity());
        ASSERT_TRUE(runner->captured);
        Look("speed camera, captured");
        runner->DisableCapturedSpeed();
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
    auto* ui = scene->FindComponent<UiManager>();
    ASSERT_NE(ui, nullptr);
    ui->totalLaps = 0;  // the line crossed for the last time
    Frames(2);
    ASSERT_TRUE(ui->finalShown);
    Look("race results");
    Frames(60 * 3);
    Look("race results, the prize counted");
    Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, UiAuditTour,
                         ::testing::Values(Config{1280, 720, false}, Config{1280, 720, true},
                                           Config{2400, 1080, false}, Config{2400, 1080, true},
                                           Config{1024, 768, true}),
                         [](const auto& info) { return Name(info.param); });
// The longer texts of the other language, at the smallest and the widest screen.
INSTANTIATE_TEST_SUITE_P(ScreensInChinese, UiAuditTour,
                         ::testing::Values(Config{1280, 720, false, language::kChinese},
                                           Config{2400, 1080, true, language::kChinese}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace nl::test
