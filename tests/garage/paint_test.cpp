// The paint and metal editors: the menu's states and back steps, the colour picked live on the car,
// the gloss slider, the metal swatches and their prices, and what each area's purchase stores.
#include "engine/render/material.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_color_picker.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/rims_menu.h"
#include "garage/menus/stance_menu.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Drives the paint and metal editors through named operations and checks three places after a
// step: the menu's state, the material on the car and the stored prefs. A pick or a swatch shows
// on the material at once, while the prefs change when a purchase is confirmed, and a back step
// restores the material from them. The tests share the static materials of TheManager and prefs
// keyed by car ID, so a stored look has to be set before the editor that starts from it is opened,
// and the cash before the purchase is asked for.
Color ColorOf(const std::shared_ptr<Material>& m) { return m->GetColor("_Color"); }

class Paint : public Garage {
protected:
    // Leaves the visual menu open on the given car. A car other than 010 is first marked as owned
    // and given its prefs, because the menu does not open for a car the player lacks. The ASSERT
    // needs a void function, and when it fails it ends this helper but not the test that called
    // it.
    void OpenVisual(const std::string& car = "010") {
        Open();
        Call("DisableCareerCreatedParent");
        if (car != "010") {
            Prefs::SetInt(car, 1);
            mg->SetCarPrefs(car);
        }
        BrowseTo(car);
        Call("OpenVisual");
        ASSERT_TRUE(mg->paintMenu->isOpen());
    }
    TuningColorSetter& tcs() { return *mg->tuningColorSetter; }
};

TEST_F(Paint, EachBackStepClimbsOneLevelAndPutsTheStoredLookBack) {
    OpenVisual();
    // Read before any preview, so the later comparison is with the stored colour and not with
    // something the editor wrote.
    const Color rims = Prefs::GetColor("010CurrentRimColor");
    EXPECT_EQ(mg->currentMenu, "Visual");
    EXPECT_EQ(mg->currentCustomizationMenu, "Main");
    Call("OpenPaint");
    EXPECT_EQ(mg->currentCustomizationMenu, "PaintMain");
    EXPECT_TRUE(mg->paintMenu->paintButtonsPivot->activeSelf());
    EXPECT_FALSE(mg->paintMenu->visualButtonsPivot->activeSelf());
    Call("OpenRimPaint");
    EXPECT_EQ(mg->currentCustomizationMenu, "Paint");
    EXPECT_FALSE(mg->paintMenu->paintButtonsPivot->activeSelf());
    Call("SetHue", "0.33");
    Call("SetSaturationBrightness", "1,1");
    EXPECT_TRUE(Near(ColorOf(TheManager::rimMat), Hsb{0.33f, 1, 1, 1}.ToColor())) << "previewed at once";

    // One step up from the colour pickers to the list of paint areas. Nothing was bought, so the
    // rims must return to exactly the stored colour, hence the plain equality instead of Near.
    Call("BackButton");
    EXPECT_EQ(mg->currentCustomizationMenu, "PaintMain");
    EXPECT_EQ(ColorOf(TheManager::rimMat), rims) << "the preview is undone";
    EXPECT_FALSE(tcs().colorSetterParent->activeSelf());
    Call("BackButton");
    EXPECT_EQ(mg->currentCustomizationMenu, "Main");
    EXPECT_TRUE(mg->paintMenu->visualButtonsPivot->activeSelf());
    // Metal has a list level of its own, MetalMain, so the same climb is checked on a second
    // branch.
    Call("OpenMetal");
    Call("OpenHoodMetal");
    EXPECT_EQ(mg->currentCustomizationMenu, "Metal");
    Call("BackButton");
    EXPECT_EQ(mg->currentCustomizationMenu, "MetalMain");
    // Two steps: from MetalMain to the visual menu's Main, then out to the cars menu.
    Call("BackButton");
    Call("BackButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_EQ(mg->currentMenu, "Garage");
    // The title is read half a second later, unlike the menu state, which is checked straight
    // after the call.
    Seconds(0.5f);
    EXPECT_EQ(mg->mainTitleLabel->text, "车库");

    // The wheels, the stance and the finish editors step back to the visual menu.
    for (const char* open : {"OpenRims", "OpenTuningStance", "OpenVinyls", "OpenLeds", "OpenWindowTint"}) {
        Call("OpenVisual");
        Call(open);
        ASSERT_FALSE(mg->paintMenu->isOpen()) << open;
        Call("BackButton");
        EXPECT_TRUE(mg->paintMenu->isOpen()) << open;
        EXPECT_EQ(mg->currentCustomizationMenu, "Main") << open;
        // Leaves the visual menu as well, so the next editor in the list starts from the cars
        // menu.
        Call("BackButton");
    }
}

TEST_F(Paint, ThePaintEditorStartsFromTheStoredLookAndItsPurchaseStoresThePickExactly) {
    OpenVisual("020");  // level 3
    // A stored softness of 0.97 puts the slider at 0.88; the stock rims' 0.7 is below the slider's range.
    Call("OpenFullPaint");
    // The slider covers softness 0.75 to 1: (0.97 - 0.75) / 0.25 = 0.88. The way back is 0.75 +
    // 0.25 * slider.
    EXPECT_NEAR(tcs().softnessSlider->value, 0.88f, 1e-5);
    EXPECT_EQ(tcs().softnessPercentage->text, "% 88");
    EXPECT_TRUE(Near(tcs().color.ToColor(), ColorOf(TheManager::carMainMaterial)))
        << "the pickers start on the car";
    EXPECT_TRUE(mg->paintMenu->installButton->gameObject->activeSelf());
    EXPECT_EQ(mg->paintMenu->installTextLabel->text, "上漆");
    EXPECT_EQ(mg->paintMenu->currentCustomizationName, "FULL BODY PAINT");
    // The full body's unit price of 500 times the car's level 3 gives 1500; the rims below use
    // 300, which gives 900.
    EXPECT_EQ(mg->paintMenu->currentCustomizationPrice, 500 * 3);
    Call("BackButton");
    // A metalness other than 0 is stored first, so the zeros read below must come from the paint
    // editor and its purchase.
    Prefs::SetFloat("020CurrentRimMetallic", 0.8f);
    Call("OpenRimPaint");
    EXPECT_EQ(mg->paintMenu->currentCustomizationPrice, 300 * 3);
    EXPECT_FLOAT_EQ(tcs().metallic, 0) << "paint has no metalness";
    EXPECT_FLOAT_EQ(tcs().softness, 0.7f) << "the stored rim softness, as it is";
    Call("SetHue", "0.6");
    Call("SetSaturationBrightness", "0.75,0.5");
    const Color picked = Hsb{0.6f, 0.75f, 0.5f, 1}.ToColor();
    EXPECT_TRUE(Near(ColorOf(TheManager::rimMat), picked));
    // The thumb's position is measured from the middle of the strip: hue 0.6 lies 0.6 - 0.5 = 0.1
    // of the width to the right.
    EXPECT_NEAR(tcs().hueStrip->thumb->transform.localPosition().x, tcs().hueStrip->size.x * 0.1f, 1e-3)
        << "the thumb sits at the pick";

    // Too little cash: nothing happens and the preview stays.
    Prefs::SetInt("Cash", 300 * 3 - 1);
    Call("ConfirmationAskCustomization");
    EXPECT_FALSE(mg->purchase->open());
    EXPECT_TRUE(Near(ColorOf(TheManager::rimMat), picked));
    Call("CloseMessage");
    // Exactly the price, 900, so the purchase must go through and leave 0.
    Prefs::SetInt("Cash", 300 * 3);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    Call("ConfirmYes");  // a second press has nothing to confirm
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_TRUE(Near(Prefs::GetColor("020CurrentRimColor"), picked));
    // The slider was not touched, so the purchase stores the softness the editor started with,
    // although 0.7 is less than the slider can express.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentRimSoftness"), 0.7f) << "the rims keep their softness";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentRimMetallic"), 0) << "painted rims store metalness 0";
    EXPECT_EQ(mg->currentCustomizationMenu, "PaintMain") << "bought: back to the list";
    EXPECT_TRUE(Near(ColorOf(TheManager::rimMat), picked)) << "the car wears what it now has";

    // The gloss: the slider at 1 stores softness 1 and shows at once on the material.
    Prefs::SetInt("Cash", 500 * 3);
    Call("OpenFullPaint");
    // The top of the slider is softness 0.75 + 0.25 * 1 = 1. The material's gloss is the softness
    // times softnessMultiplier, so here it equals the multiplier itself.
    Call("SetSoftness", "1");
    EXPECT_EQ(tcs().softnessPercentage->text, "% 100");
    EXPECT_FLOAT_EQ(TheManager::carMainMaterial->GetFloat("_Glossiness"), TheManager::softnessMultiplier);
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentBodySoftness"), 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
}

// Metal is sold by swatch: colour and metalness come from the swatch, the price from the area's
// base times the swatch's multiplier, and the gloss from the slider. The hood is bought first, so
// that the full body's purchase can then be shown to leave it alone.
TEST_F(Paint, AMetalFinishIsPricedByItsSwatchAndStoresTheSwatchAsItIs) {
    OpenVisual("020");  // level 3
    Call("OpenMetal");
    Call("OpenHoodMetal");
    PaintMenu& p = *mg->paintMenu;
    EXPECT_EQ(p.currentMetalPrice, 10);
    EXPECT_EQ(p.installTextLabel->text, "镀层");
    // Until a swatch is pressed there is no finish to price, so the button and the gloss row stay
    // hidden and the painted mark is shown.
    EXPECT_FALSE(p.installButton->gameObject->activeSelf()) << "nothing for sale before a finish is chosen";
    EXPECT_TRUE(p.paintedSprite->activeSelf());
    EXPECT_FALSE(tcs().softnessRow->activeSelf());
    EXPECT_FALSE(tcs().colorSetterParent->activeSelf()) << "metal takes no picked colour";
    // Each swatch: the editor's base times its multiplier, on the car's level.
    for (size_t i = 0; i < TuningColorSetter::kMetallicButtons.size(); ++i) {
        Call("MetalSwatch", std::to_string(i));
        EXPECT_EQ(p.currentCustomizationPrice,
                  TheManager::paintPrice(10 * TuningColorSetter::kMetallicButtons[i].priceMultiplier))
            << i;
    }
    const MetallicButton& copper = TuningColorSetter::kMetallicButtons[2];
    // Pins the multiplier that the literal 90 below depends on: 10 * 3 = 30, times level 3 is 90.
    ASSERT_EQ(copper.priceMultiplier, 3);
    // The loop ended on the last swatch, so copper has to be pressed again before it is previewed
    // and bought.
    Call("MetalSwatch", "2");
    EXPECT_EQ(p.currentCustomizationPrice, 90) << "paintPrice(30) on a level-3 car";
    EXPECT_TRUE(p.installButton->gameObject->activeSelf());
    EXPECT_FALSE(p.paintedSprite->activeSelf());
    EXPECT_TRUE(tcs().softnessRow->activeSelf());
    EXPECT_EQ(ColorOf(TheManager::hoodMat), copper.metallicColor) << "the finish shows at once";
    EXPECT_FLOAT_EQ(TheManager::hoodMat->GetFloat("_Metallic"), copper.metallic);
    // Half way along the slider stores 0.75 + 0.25 * 0.5 = 0.875, the value expected below.
    Call("SetSoftness", "0.5");
    Prefs::SetInt("Cash", 90);
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetColor("020CurrentHoodColor"), copper.metallicColor);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentHoodSoftness"), 0.875f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentHoodMetallic"), copper.metallic);
    EXPECT_EQ(mg->currentCustomizationMenu, "MetalMain");

    // The full body's metal goes on the main paint only.
    const Color hood = Prefs::GetColor("020CurrentHoodColor");
    Prefs::SetInt("Cash", 100000);
    Call("OpenFullMetal");
    Call("MetalSwatch", "5");
    EXPECT_EQ(ColorOf(TheManager::carMainMaterial), TuningColorSetter::kMetallicButtons[5].metallicColor);
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    // The full body's base is 50 against the hood's 10, and this swatch multiplies by 5, so 250
    // goes into paintPrice.
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000 - TheManager::paintPrice(50 * 5));
    EXPECT_EQ(Prefs::GetColor("020CurrentBodyColor"), TuningColorSetter::kMetallicButtons[5].metallicColor);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("020CurrentBodyMetallic"), 1);
    // The hood still has the copper bought above, not the new body finish.
    EXPECT_EQ(Prefs::GetColor("020CurrentHoodColor"), hood);
}

// Covers keyboard control of the pickers, then the rule that none of the editors opens for a car
// that is not owned, whichever level the operation aims at.
TEST_F(Paint, ThePickersFollowTheKeysAndAnEditorIsOnlyForAnOwnedCar) {
    OpenVisual();
    Call("OpenFullPaint");
    // A copy, because the key presses below change the setter's own colour.
    const Hsb start = tcs().color;
    Input::SetKey("right", true);
    Frames(1);
    Input::SetKey("right", false);
    Input::SetKey("down", true);
    Frames(1);
    Input::SetKey("down", false);
    // A frame with both keys up: it must add no further step.
    Frames(1);
    // One held frame is one step: right adds 1/36 to the hue and down takes 0.05 off the
    // brightness. The limits matter because the start is whatever colour the car has, which may
    // lie near an end.
    EXPECT_NEAR(tcs().color.h, std::min(1.0f, start.h + 1 / 36.0f), 1e-4);
    EXPECT_NEAR(tcs().color.b, std::max(0.0f, start.b - 0.05f), 1e-4);
    EXPECT_TRUE(Near(ColorOf(TheManager::carMainMaterial), tcs().color.ToColor()));
    // Three steps back, from the pickers through PaintMain and Main to the cars menu, where the
    // next car can be chosen.
    Call("BackButton");
    Call("BackButton");
    Call("BackButton");
    Call("NextCar");
    // The deeper operations are called directly too, so each one has to refuse by itself instead
    // of relying on the visual menu being shut.
    for (const char* op : {"OpenVisual", "OpenPaint", "OpenFullPaint", "OpenRimMetal"}) {
        Call(op);
        EXPECT_FALSE(mg->paintMenu->isOpen()) << op;
    }
}

}  // namespace
}  // namespace nl::test
