// The race's final screen in the race scene: the player's car comes to rest under it whatever the
// player holds, and the pause panel has its way back to the garage and takes all input while it shows.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/audio/audio_source.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "race/car_engine.h"
#include "race/ui_manager.h"
#include "shell/scene_loader.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

class RaceResults : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        Physics::Reset();
        Input::Reset();
        loop.Reset();
        scene = &SceneManager::LoadSceneNow("Race");
        ui = scene->FindComponent<UiManager>();
        ASSERT_NE(ui, nullptr);
        player = ui->car[0];
    }
    void TearDown() override {
        ReleaseAllKeys();
        SceneManager::Unload();
        Physics::Reset();
        Input::Reset();
        Time::timeScale = 1;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) loop.Frame(1 / 60.f);
    }
    float Kmh() const { return std::fabs(player->GetCurrentMPS()) * 3.6f; }

    test::TempProfile profile;
    GameLoop loop;
    Scene* scene = nullptr;
    UiManager* ui = nullptr;
    CarEngine* player = nullptr;
};

TEST_F(RaceResults, ThePlayersCarStopsUnderTheFinalScreenWithTheThrottleHeld) {
    while (!ui->running) Seconds(0.5f);
    PressKey("up", true);
    while (Kmh() < 100 && Time::time < 40) Seconds(0.1f);
    ASSERT_GE(Kmh(), 100) << "never up to speed";
    ui->totalLaps = 0;  // the line crossed for the last time: the final screen
    Seconds(0.1f);
    ASSERT_TRUE(ui->finalShown);
    Seconds(4);
    EXPECT_LT(Kmh(), 1) << "still driving under the results";
    const Vec3 at = player->transform->position();
    Seconds(2);
    EXPECT_LT(Vec3::Distance(player->transform->position(), at), 0.2f)
        << "it stands, neither creeping nor backing";
}

TEST_F(RaceResults, ThePausePanelCoversTheCountdownAndLeadsBackToTheGarageAsTheWorldsDoes) {
    Seconds(2);
    ASSERT_TRUE(ui->countdown->activeSelf()) << "the grid's countdown shows";
    ui->TogglePause();
    EXPECT_FALSE(ui->countdown->activeSelf()) << "the countdown under the pause panel's title";
    ui->TogglePause();
    EXPECT_TRUE(ui->countdown->activeSelf()) << "back with the race";
    ui->TogglePause();
    SceneObject* garage = ui->pausePanel->FindChild("GarageButton");
    ASSERT_NE(garage, nullptr);
    // Named as the final screen's way to the garage, in the player's language.
    EXPECT_EQ(garage->FindChild("Label")->GetComponent<UiLabel>()->text, Strings::Get("common.garage"));
    SceneLoaderManager::sceneNameToLoad.clear();
    garage->GetComponent<UiButton>()->Click();
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "MainGarage");
    EXPECT_EQ(Time::timeScale, 1) << "the pause's clock is not carried into the garage";
    EXPECT_FALSE(AudioListener::pause());
}

// The pause panel is a dialog: a touch or a script click on the camera button behind it does nothing,
// and each way out (back, the pause key, R's road reset, its button) closes it.
TEST_F(RaceResults, ThePausePanelTakesAllInputAndEachWayOutResumes) {
    while (!ui->running && Time::time < 30) Seconds(0.5f);
    SceneObject* cams = ui->btoCams;
    ASSERT_TRUE(cams && cams->activeInHierarchy());
    auto* camButton = cams->GetComponent<UiButton>();
    const Vec2 camAt = cams->GetComponent<UiRect>()->screenRect().center();
    auto tap = [&](Vec2 at) {
        Input::Pointer(0, at, TouchPhase::Began);
        loop.Frame(1 / 60.f);
        Input::Pointer(0, at, TouchPhase::Ended);
        loop.Frame(1 / 60.f);
    };
    auto press = [&](const char* key) {
        PressKey(key, true);
        loop.Frame(1 / 60.f);
        PressKey(key, false);
        loop.Frame(1 / 60.f);
    };
    tap(camAt);
    const int camAfterTap = ui->currentActiveCam;
    ASSERT_NE(camAfterTap, 0) << "the camera button takes a tap while the race runs";

    struct Way {
        const char* key;  // the key that leaves the pause; none: the panel's own button
        const char* button;
    };
    for (const Way& w : {Way{"escape", nullptr}, Way{"back", nullptr}, Way{"pause", nullptr},
                         Way{"r", nullptr}, Way{nullptr, "Resume"}}) {
        const std::string way = w.key ? w.key : w.button;
        press("escape");
        ASSERT_TRUE(ui->paused) << way;
        ASSERT_EQ(Time::timeScale, 0) << way;
        tap(camAt);
        EXPECT_EQ(ui->currentActiveCam, camAfterTap) << "a tap reached the camera button behind the pause";
        EXPECT_FALSE(camButton->CanClick()) << "a script reaches the camera button behind the pause";
        if (w.key)
            press(w.key);
        else
            ui->pausePanel->FindChild(w.button)->GetComponent<UiButton>()->Click();
        loop.Frame(1 / 60.f);
        EXPECT_FALSE(ui->paused) << way << " leaves the pause";
        EXPECT_FALSE(ui->pausePanel->activeSelf()) << way;
        EXPECT_EQ(Time::timeScale, 1) << way;
        EXPECT_TRUE(camButton->CanClick()) << way << ": the race's buttons answer again";
    }
}

}  // namespace
}  // namespace nl
