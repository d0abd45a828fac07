// Going from menu to menu: the back step returns the way the player came, a preview stays in its
// editor, and a value set by a script shows on its slider.
#include "engine/render/material.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/rims_menu.h"
#include "garage/menus/stance_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

TEST_F(Garage, BackFromTheMapsGoesUpThePathThePlayerCameBy) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("DriveButton");
    Call("OpenMaps");
    ASSERT_TRUE(mg->mapsMenu->isOpen());
    Input::SetKey("escape", true);
    Frames(1);
    Input::SetKey("escape", false);
    EXPECT_TRUE(mg->driveMenu->isOpen()) << "landed on " << mg->currentMenu;
    EXPECT_EQ(mg->currentMenu, "Drive");
    Call("BackButton");
    EXPECT_TRUE(mg->mainMenu->isOpen());
}

TEST_F(Garage, LeavingAnEditorUnboughtShowsTheStoredLookInTheNextMenu) {
    Open();
    Call("DisableCareerCreatedParent");
    const Color stored = Prefs::GetColor("010CurrentBodyColor");
    Call("OpenCars");
    Call("OpenFullPaint");
    Call("SetHue", "0.33");
    Call("SetSaturationBrightness", "1,1");
    ASSERT_NE(TheManager::carMainMaterial->GetColor("_Color"), stored) << "no preview to carry";
    Call("OpenRims");
    ASSERT_TRUE(mg->rimsMenu->isOpen());
    EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"), stored)
        << "the paint preview followed into the rims";
}

TEST_F(Garage, AScriptedSettingMovesItsSlider) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenSettings");
    SettingsMenu& settings = *mg->settingsMenu;
    Call("SetAudioVolume", "0.3");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVolume"), 0.3f);
    EXPECT_FLOAT_EQ(settings.audioVolumeSlider->value, 0.3f);
    EXPECT_FLOAT_EQ(settings.audioVolumeSlider->foreground->GetComponent<UiSprite>()->fillAmount, 0.3f);
    Call("SetCameraViewDistance", "1");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CarViewDistanceMultiplier"), 1.15f);
    EXPECT_FLOAT_EQ(settings.cameraViewDistanceSlider->value, 1);
}

TEST_F(Garage, TheStancePercentagesStandClearOfTheirSliders) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenTuningStance");
    StanceMenu& stance = *mg->stanceMenu;
    Call("SetStance", "1 1");
    for (auto [label, slider] : {std::pair{stance.camberPercentage, stance.camberSlider},
                                 std::pair{stance.heightPercentage, stance.heightSlider}}) {
        EXPECT_EQ(label->text, "100%");
        const UiRectArea text = label->screenRect();
        const UiRectArea track = slider->gameObject->GetComponent<UiRect>()->screenRect();
        EXPECT_GE(text.min.x, track.max.x) << label->gameObject->name << " starts under the slider's fill";
        EXPECT_LE(label->printedSize().x, text.size().x)
            << label->gameObject->name << " does not fit its rect";
    }
}

}  // namespace
}  // namespace nl::test
