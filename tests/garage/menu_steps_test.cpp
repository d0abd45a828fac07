// Going from menu to menu: the back step returns the way the player came, a preview stays in its
// editor, and a value set by a script shows on its slider.
#include "engine/render/material.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/body_parts_menu.h"
#include "garage/menus/led_menu.h"
#include "garage/menus/look_menu.h"
#include "garage/menus/market_menu.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/rims_menu.h"
#include "garage/menus/stance_menu.h"
#include "garage/menus/tint_menu.h"
#include "garage/menus/upgrades_menu.h"
#include "garage/menus/vinyl_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Goes up the path with two kinds of input: the Escape key from the maps to the drive menu, then
// the BackButton operation from there to the main menu.
TEST_F(Garage, BackFromTheMapsGoesUpThePathThePlayerCameBy) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("DriveButton");
    Call("OpenMaps");
    ASSERT_TRUE(mg->mapsMenu->isOpen());
    // The key is down for one frame and then released, so the press does not carry into the steps
    // that follow.
    Input::SetKey("escape", true);
    Frames(1);
    Input::SetKey("escape", false);
    EXPECT_TRUE(mg->driveMenu->isOpen()) << "landed on " << mg->currentMenu;
    EXPECT_EQ(mg->currentMenu, "Drive");
    Call("BackButton");
    EXPECT_TRUE(mg->mainMenu->isOpen());
}

// Every way into a menu, an editor or an overlay, and where one back step (Escape) lands: one step up
// the path the player came by.
TEST_F(Garage, EachBackStepGoesOneStepUpThePathThePlayerCameBy) {
    // Taken from the menu's own table, so the path below follows the first area's operation if
    // that is renamed.
    const std::string paintOneArea = PaintMenu::kAreas[0].paintOperation;
    struct Path {
        // UpgradeQuestionMark is the exception: it names an object whose button is clicked, not an
        // operation.
        std::vector<std::string> steps;  // operations from the main menu
        // Both names are spelled as shown() returns them, since they are compared as text.
        const char* before;              // what shows at the end of them
        const char* after;               // what shows after one back step
    };
    // Some menus stand here more than once because the way in decides the way back: the parts
    // opened from the cars go back to "cars", but opened through OpenVisual they go back to
    // "visual Main".
    const std::vector<Path> paths = {
        {{"OpenCars"}, "cars", "main"},
        {{"DriveButton"}, "drive", "main"},
        {{"LookButton"}, "look", "main"},
        {{"OpenSettings"}, "settings", "main"},
        {{"OpenMarket"}, "market", "main"},
        {{"OpenCars", "OpenUpgrade"}, "upgrades", "cars"},
        {{"OpenCars", "OpenUpgrade", "UpgradeQuestionMark"}, "upgrades, help", "upgrades"},
        {{"OpenCars", "OpenParts"}, "parts", "cars"},
        {{"OpenCars", "OpenVisual"}, "visual Main", "cars"},
        {{"OpenCars", "OpenVisual", "OpenParts"}, "parts", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenRims"}, "rims", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenVinyls"}, "vinyls", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenLeds"}, "leds", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenWindowTint"}, "tint", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenTuningStance"}, "stance", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenPaint"}, "visual PaintMain", "visual Main"},
        {{"OpenCars", "OpenVisual", "OpenPaint", paintOneArea}, "visual Paint", "visual PaintMain"},
        {{"OpenCars", "OpenVisual", "OpenMetal"}, "visual MetalMain", "visual Main"},
        {{"OpenCars", "OpenSettings"}, "settings", "cars"},
        {{"OpenCars", "OpenMarket"}, "market", "cars"},
        {{"DriveButton", "OpenMaps"}, "maps", "drive"},
        {{"DriveButton", "OpenSettings"}, "settings", "drive"},
    };
    Open();
    Call("DisableCareerCreatedParent");
    // Names what is on screen; the first match wins, so the order of the checks matters. The help,
    // the market and the settings are asked before the menus, so a menu that is open at the same
    // time does not hide them. The paint menu serves several levels, so its name takes in
    // currentCustomizationMenu: "visual Main", "visual PaintMain" and "visual Paint" are all the
    // same menu object.
    auto shown = [&]() -> std::string {
        if (mg->questionParent && mg->questionParent->activeSelf()) return "upgrades, help";
        if (mg->market->open()) return "market";
        if (mg->currentAltMenu == "SettingsMenu") return "settings";
        if (mg->paintMenu->isOpen()) return "visual " + mg->currentCustomizationMenu;
        const std::pair<Menu*, const char*> menus[] = {
            {mg->mainMenu.get(), "main"},         {mg->carsMenu.get(), "cars"},
            {mg->driveMenu.get(), "drive"},       {mg->mapsMenu.get(), "maps"},
            {mg->lookMenu.get(), "look"},         {mg->partsMenu.get(), "parts"},
            {mg->upgradesMenu.get(), "upgrades"}, {mg->rimsMenu.get(), "rims"},
            {mg->vinylMenu.get(), "vinyls"},      {mg->ledMenu.get(), "leds"},
            {mg->tintMenu.get(), "tint"},         {mg->stanceMenu.get(), "stance"}};
        for (auto [m, name] : menus)
            if (m->isOpen()) return name;
        // Matches no expected name, so a screen with no menu open fails the comparison with a
        // readable word.
        return "nothing";
    };
    // The paths share one open garage, so each has to end on the main menu for the next to start
    // from there.
    for (const Path& p : paths) {
        std::string path;
        for (const std::string& step : p.steps) {
            path += " > " + step;
            if (step == "UpgradeQuestionMark")
                scene->Find(step)->GetComponent<UiButton>()->Click();
            else
                Call(step);
        }
        Frames(2);
        // Stops the test here, as a back step from the wrong screen would prove nothing. The check
        // after the step is an EXPECT, so one wrong landing still lets the other paths run.
        ASSERT_EQ(shown(), p.before) << path;
        Input::SetKey("escape", true);
        Frames(1);
        Input::SetKey("escape", false);
        Frames(2);
        EXPECT_EQ(shown(), p.after) << "back from" << path;
        // One back step from a deep path is still short of the main menu: OpenCars, OpenVisual,
        // OpenPaint lands on "visual Main". This goes the rest of the way.
        Call("OpenFirstMenu");
        Frames(2);
        ASSERT_EQ(shown(), "main") << "after" << path;
    }
}

TEST_F(Garage, LeavingAnEditorUnboughtShowsTheStoredLookInTheNextMenu) {
    Open();
    Call("DisableCareerCreatedParent");
    // Read before the editor opens, so it is the colour the profile holds and not the preview.
    const Color stored = Prefs::GetColor("010CurrentBodyColor");
    Call("OpenCars");
    Call("OpenFullPaint");
    Call("SetHue", "0.33");
    Call("SetSaturationBrightness", "1,1");
    // Without a visible preview the last check would pass even if nothing were restored.
    ASSERT_NE(TheManager::carMainMaterial->GetColor("_Color"), stored) << "no preview to carry";
    // Straight from one editor to another, with no purchase and no back step between.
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
    // The drawn bar is a sprite with its own fill, so a right value alone does not show that the
    // picture moved.
    EXPECT_FLOAT_EQ(settings.audioVolumeSlider->foreground->GetComponent<UiSprite>()->fillAmount, 0.3f);
    Call("SetCameraViewDistance", "1");
    // The profile keeps a multiplier and the slider its position: position 1 is stored as 1.15.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CarViewDistanceMultiplier"), 1.15f);
    EXPECT_FLOAT_EQ(settings.cameraViewDistanceSlider->value, 1);
}

TEST_F(Garage, TheStancePercentagesStandClearOfTheirSliders) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenTuningStance");
    StanceMenu& stance = *mg->stanceMenu;
    // Both sliders at 1 give "100%", a longer text than any two-digit percentage, so the fit is
    // tested at its tightest.
    Call("SetStance", "1 1");
    for (auto [label, slider] : {std::pair{stance.camberPercentage, stance.camberSlider},
                                 std::pair{stance.heightPercentage, stance.heightSlider}}) {
        EXPECT_EQ(label->text, "100%");
        const UiRectArea text = label->screenRect();
        const UiRectArea track = slider->gameObject->GetComponent<UiRect>()->screenRect();
        // The text may start exactly where the track ends, but no further left.
        EXPECT_GE(text.min.x, track.max.x) << label->gameObject->name << " starts under the slider's fill";
        EXPECT_LE(label->printedSize().x, text.size().x)
            << label->gameObject->name << " does not fit its rect";
    }
}

}  // namespace
}  // namespace nl::test
