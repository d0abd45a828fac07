// Vinyls, LEDs and window tint: the live preview, the price of each finish on the car's level, applying
// (charged once) and cancelling (charged never), and stored values that name nothing.
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/led_menu.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/tint_menu.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/menus/vinyl_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Drives the vinyl, LED, tint and body paint editors through named operations and checks the
// widgets, the hub's static materials and the stored keys after each step. The keys start with the
// car's ID, as in "020CurrentVinylName", and are what the editors and the hub's own repaint both
// read. A purchase runs in a fixed order: open the editor, make a pick, ask with
// ConfirmationAskCustomization, then ConfirmYes; BackButton before that must drop the preview. The
// fixture's Call runs one frame after each operation, so the checks see the state one frame later.
class Finishes : public Garage {
protected:
    // The garage on the customisation menu of car 020 (level 3, so each price shows its factor).
    void OpenOnLevelThreeCar() {
        Open();
        Call("DisableCareerCreatedParent");
        // The key made of the bare car ID marks the car as owned. The last test leaves this step
        // and the next one out and expects the editors to stay shut.
        Prefs::SetInt("020", 1);
        mg->SetCarPrefs("020");
        BrowseTo("020");
        Call("OpenVisual");
        // A failed ASSERT in a helper ends the helper, not the test that called it.
        ASSERT_TRUE(mg->paintMenu->isOpen());
    }
    std::shared_ptr<Texture> BodyTexture() const {
        return TheManager::carMainMaterial->GetTexture("_MainTex");
    }
    // The tests compare these pointers, not pixels, so they rely on two loads of one path giving
    // the same Texture object.
    static std::shared_ptr<Texture> Vinyl(const std::string& path) { return Texture::Load("Vinyls/" + path); }
};

TEST_F(Finishes, EachFinishIsPricedOnTheCarsLevel) {
    OpenOnLevelThreeCar();
    // The factor 3 in the prices below is this level. If the stock data changed, the test would
    // stop here instead of reporting a row of wrong prices.
    ASSERT_EQ(LoadStockCarProperties("020").requiredLevel, 3);
    struct Case {
        const char* open;
        int price;
        std::string name;
    };
    // The families are opened one after another with no back step between them, so the price, name
    // and button text must all be replaced on a switch. Camouflage at level 3 costs 700 * 3 =
    // 2100, plain 1800.
    for (const Case& c : {Case{"OpenCamouflageVinyls", 700 * 3, "CAMOUFLAGE VINYLS"},
                          Case{"OpenPlainVinyls", 600 * 3, "PLAIN VINYLS"},
                          Case{"OpenColorfulVinyls", 700 * 3, "COLORFUL VINYLS"}}) {
        Call(c.open);
        EXPECT_EQ(mg->vinylMenu->currentCustomizationPrice, c.price) << c.open;
        EXPECT_EQ(mg->vinylMenu->currentCustomizationName, c.name);
        EXPECT_EQ(mg->vinylMenu->installTextLabel->text, "上漆");
    }
    // One back step is enough after three families: switching family does not stack up menus to go
    // back through.
    Call("BackButton");
    EXPECT_TRUE(mg->paintMenu->isOpen()) << "each editor steps back to the customisation menu";
    Call("OpenLeds");
    EXPECT_EQ(mg->ledMenu->currentCustomizationPrice, 500 * 3);
    EXPECT_EQ(mg->ledMenu->installTextLabel->text, "安装");
    Call("BackButton");
    Call("OpenWindowTint");
    EXPECT_EQ(mg->tintMenu->currentCustomizationPrice, 200 * 3);
    EXPECT_EQ(mg->tintMenu->installTextLabel->text, "应用");
}

TEST_F(Finishes, AVinylIsPreviewedCancelledThenBoughtOnceAndRecognisedAsFitted) {
    OpenOnLevelThreeCar();
    // Read before any preview, so that the cancel below is compared with what was stored and not
    // with something the editor may have changed.
    const Color body = Prefs::GetColor("020CurrentBodyColor");
    Prefs::SetInt("Cash", 100000);
    Call("OpenVinyls");
    VinylMenu& v = *mg->vinylMenu;
    ASSERT_TRUE(v.isOpen());
    // The stock car wears camouflage "000" (the plain body): fitted, so nothing to install.
    EXPECT_EQ(v.currentArrayNumberToRemember, 0);
    EXPECT_TRUE(v.paintedSprite->activeSelf());
    EXPECT_FALSE(v.selectorUpArrow->isEnabled);
    Call("SelectorArrow", "1");
    EXPECT_EQ(BodyTexture(), Vinyl("Camouflage/001")) << "the pattern is on the body";
    EXPECT_TRUE(v.installButton->gameObject->activeSelf());
    EXPECT_TRUE(mg->tuningColorSetter->colorSetterParent->activeSelf()) << "a pattern takes a colour";
    // The argument is an index into kPresets, and the material must show that colour before
    // anything is bought.
    Call("VinylSwatch", "5");
    EXPECT_TRUE(Near(TheManager::carMainMaterial->GetColor("_Color"), TuningColorSetter::kPresets[5]));
    Call("BackButton");
    EXPECT_EQ(BodyTexture(), Vinyl("Camouflage/000")) << "cancel puts the stored look back";
    EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"), body);
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000) << "nothing is charged for a cancelled vinyl";

    // Plain "002" in colour 3, with exactly the price in the bank.
    Call("OpenVinyls");
    // The fitted "000" counts as the plain body in this family too, so browsing starts at 0. The
    // four steps below go 1, 2, 3 and stay at 3; the step back then lands on 2, which is "002".
    Call("OpenPlainVinyls");
    Call("SelectorArrow", "1");
    Call("SelectorArrow", "1");
    Call("SelectorArrow", "1");
    Call("SelectorArrow", "1");  // past the last: stays on the last
    EXPECT_EQ(v.currentArrayNumber, 3);
    EXPECT_FALSE(v.selectorDownArrow->isEnabled);
    Call("SelectorArrow", "-1");
    Call("VinylSwatch", "3");
    // 1800 is the price to the unit, so this also shows that cash equal to the price is enough.
    Prefs::SetInt("Cash", 600 * 3);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    // A doubled tap. The first confirm takes the 1800, and this one must find no purchase left to
    // charge for.
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 0) << "charged exactly once";
    // The stored type is the family's name, "PlainVinyls", while the texture folder is "Plain";
    // the two must not be mixed up when either is changed.
    EXPECT_EQ(Prefs::GetString("020CurrentVinylType"), "PlainVinyls");
    EXPECT_EQ(Prefs::GetString("020CurrentVinylName"), "002");
    EXPECT_TRUE(Near(Prefs::GetColor("020CurrentVinylColor"), TuningColorSetter::kPresets[3]));
    EXPECT_EQ(BodyTexture(), Vinyl("Plain/002"));
    EXPECT_FALSE(v.isOpen()) << "fitted: back to the visual menu";
    EXPECT_EQ(mg->currentCustomizationMenu, "Main");
    Call("OpenVinyls");
    Call("OpenPlainVinyls");
    EXPECT_EQ(v.currentArrayNumber, 2) << "the fitted vinyl is recognised";
    EXPECT_TRUE(v.paintedSprite->activeSelf());
    // The world paints the car from the same keys.
    TheManager::carMainMaterial->SetTexture("_MainTex", nullptr);
    // The texture was cleared just above, so a leftover preview cannot pass for a repaint. The
    // values are read from the keys first and put on the materials second; the other order would
    // paint with the old ones.
    TheManager::GetCurrentCarValues(true);
    TheManager::SetPartColors();
    EXPECT_EQ(BodyTexture(), Vinyl("Plain/002"));
    EXPECT_TRUE(Near(TheManager::carMainMaterial->GetColor("_Color"), TuningColorSetter::kPresets[3]));
}

TEST_F(Finishes, TheVinylTheCarWearsIsNotSoldAgain) {
    OpenOnLevelThreeCar();
    Prefs::SetInt("Cash", 100000);
    Call("OpenVinyls");
    VinylMenu& v = *mg->vinylMenu;
    // The stock plain body, then a pattern just bought, then the same one on a later visit of the menu:
    // a scripted purchase of what is fitted opens nothing and charges nothing.
    auto askForFitted = [&](const char* when) {
        // Taken afresh on each call because the balance falls from 100000 to 97900 between the
        // first and the second use.
        const int cash = Prefs::GetInt("Cash");
        Call("ConfirmationAskCustomization");
        EXPECT_FALSE(mg->purchase->open()) << when;
        // Confirming with no purchase open must be harmless, since a scripted call can arrive
        // without the prompt.
        Call("ConfirmYes");
        EXPECT_EQ(Prefs::GetInt("Cash"), cash) << when;
    };
    askForFitted("the stock body");
    Call("SelectorArrow", "1");
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000 - 700 * 3);
    EXPECT_EQ(Prefs::GetString("020CurrentVinylName"), "001");
    // The purchase has closed the vinyl editor by now, so this request comes from the
    // customisation menu.
    askForFitted("just bought");
    Call("BackButton");
    Call("OpenVinyls");
    EXPECT_EQ(v.currentArrayNumber, 1);
    askForFitted("on the next visit");
    // Another colour for the fitted pattern is a change, and is sold.
    Call("VinylSwatch", "2");
    Call("ConfirmationAskCustomization");
    EXPECT_TRUE(mg->purchase->open());
}

TEST_F(Finishes, AStoredVinylIsRecognisedFromEitherFolderAndOneThatNamesNothingGivesThePlainBody) {
    OpenOnLevelThreeCar();
    struct Case {
        const char* type;
        const char* name;
        const char* open;
        int fitted;  // -1000: none in this family
    };
    // A type is recognised by the family's name or by its folder, as the first two rows show. The
    // number alone is not a match: plain "003" leaves the colorful family with nothing fitted,
    // though it has a "003" of its own. The name "../Colorful/001" would lead out of the Plain
    // folder if it were simply joined to the path, so it has to count as naming nothing.
    for (const Case& c :
         {Case{"PlainVinyls", "003", "OpenPlainVinyls", 3}, Case{"Plain", "001", "OpenPlainVinyls", 1},
          Case{"ColorfulVinyls", "002", "OpenColorfulVinyls", 2},
          Case{"Colorful", "003", "OpenColorfulVinyls", 3},
          Case{"Camouflage", "002", "OpenCamouflageVinyls", 2},
          Case{"PlainVinyls", "003", "OpenColorfulVinyls", -1000},
          // The plain body ("000" of any family) is what the car wears already.
          Case{"Camouflage", "000", "OpenPlainVinyls", 0},
          Case{"PlainVinyls", "999", "OpenPlainVinyls", -1000},
          Case{"PlainVinyls", "../Colorful/001", "OpenPlainVinyls", -1000},
          Case{"Stripes", "001", "OpenPlainVinyls", -1000}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name + " " + c.open);
        Prefs::SetString("020CurrentVinylType", c.type);
        Prefs::SetString("020CurrentVinylName", c.name);
        // Made anew for each row and before the menu opens, so a message from an earlier row
        // cannot satisfy the check at the end.
        LogCapture log;
        Call("OpenVinyls");
        Call(c.open);
        EXPECT_EQ(mg->vinylMenu->currentArrayNumberToRemember, c.fitted);
        if (c.fitted >= 0) {
            EXPECT_EQ(mg->vinylMenu->currentArrayNumber, c.fitted) << "the fitted vinyl is shown";
            EXPECT_TRUE(mg->vinylMenu->paintedSprite->activeSelf());
        } else {
            // The remembered index and the shown one part here: -1000 says that nothing is fitted,
            // while the editor still needs a real entry to show and falls back to 0.
            EXPECT_EQ(mg->vinylMenu->currentArrayNumber, 0) << "the plain body is shown";
            EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"),
                      Prefs::GetColor("020CurrentBodyColor"));
            EXPECT_FALSE(mg->tuningColorSetter->colorSetterParent->activeSelf())
                << "the plain body takes no vinyl colour";
        }
        Call("BackButton");
        // Nothing the player stored is lost by looking.
        EXPECT_EQ(Prefs::GetString("020CurrentVinylType"), c.type);
        EXPECT_EQ(Prefs::GetString("020CurrentVinylName"), c.name);
        // The other rows are not held to a message. The strings are wrapped because comparing two
        // const char pointers would compare addresses, not text.
        if (std::string(c.name) == "999" || std::string(c.type) == "Stripes") {
            EXPECT_TRUE(log.Contains("\"020CurrentVinylName\"")) << "the log names the key";
        }
    }
}

TEST_F(Finishes, BodyPaintLeavesAFittedVinylAndTheOtherPanelsAsTheyAre) {
    OpenOnLevelThreeCar();
    // The vinyl is written straight to the keys instead of being bought, so the paint purchase
    // below is the one charge in this test.
    Prefs::SetString("020CurrentVinylType", "PlainVinyls");
    Prefs::SetString("020CurrentVinylName", "002");
    const Color vinyl = TuningColorSetter::kPresets[3];
    Prefs::SetColor("020CurrentVinylColor", vinyl);
    const Color hood = Prefs::GetColor("020CurrentHoodColor"), roof = Prefs::GetColor("020CurrentRoofColor");
    Prefs::SetInt("Cash", 100000);
    Call("OpenFullPaint");
    Call("PaintSwatch", "7");
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    EXPECT_TRUE(Near(Prefs::GetColor("020CurrentBodyColor"), TuningColorSetter::kPresets[7]));
    // Compared exactly, unlike the body colour: these keys must not be rewritten at all, not even
    // with a value that went through the pickers and came back slightly rounded.
    EXPECT_EQ(Prefs::GetColor("020CurrentVinylColor"), vinyl) << "the vinyl keeps its own colour";
    EXPECT_EQ(Prefs::GetColor("020CurrentHoodColor"), hood) << "the hood has an editor of its own";
    EXPECT_EQ(Prefs::GetColor("020CurrentRoofColor"), roof);
    EXPECT_EQ(BodyTexture(), Vinyl("Plain/002")) << "the pattern stays on";

    // A vinyl that names nothing is not drawn: the body shows its paint.
    Prefs::SetString("020CurrentVinylName", "999");
    TheManager::GetCurrentCarValues(true);
    TheManager::SetPartColors();
    // The body material has one "_Color" for both uses. With a drawn vinyl it holds the vinyl's
    // colour, preset 3; with none it must go back to the body paint, preset 7.
    EXPECT_TRUE(Near(TheManager::carMainMaterial->GetColor("_Color"), TuningColorSetter::kPresets[7]));
}

TEST_F(Finishes, LedsGlowWhileChoosingAndStayOnOnlyOnceBought) {
    OpenOnLevelThreeCar();
    ASSERT_EQ(Prefs::GetInt("020CarLedEnabled"), 0);
    SceneObject* glow = mg->showroom->carKeeper->ledProjector;
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->activeSelf());
    Prefs::SetInt("Cash", 100000);
    Call("OpenLeds");
    EXPECT_TRUE(glow->activeSelf()) << "the glow shows while choosing";
    EXPECT_FALSE(mg->ledMenu->installButton->isEnabled) << "nothing chosen yet";
    EXPECT_TRUE(mg->tuningColorSetter->colorSetterParent->activeInHierarchy());
    Call("SetHue", "0.8");
    EXPECT_TRUE(mg->ledMenu->installButton->isEnabled);
    // Just the hue is compared, as the pick has set nothing else.
    EXPECT_NEAR(Hsb::FromColor(TheManager::carLedMat->GetColor("_Color")).h, 0.8f, 1e-4)
        << "the glow shows the pick";
    Call("BackButton");
    EXPECT_FALSE(glow->activeSelf()) << "cancel: no LEDs fitted, none shown";
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000);

    Call("OpenLeds");
    Call("SetHue", "0.5");
    // Hue 0.5 is 180 degrees, which at full saturation and brightness is red 0, green 1, blue 1:
    // the cyan expected below.
    Call("SetSaturationBrightness", "1,1");
    // 1499, one short of the price.
    Prefs::SetInt("Cash", 500 * 3 - 1);
    Call("ConfirmationAskCustomization");
    EXPECT_FALSE(mg->purchase->open()) << "too little cash";
    EXPECT_EQ(Prefs::GetInt("020CarLedEnabled"), 0);
    // The refusal put up a message, which is dismissed before the next attempt.
    Call("CloseMessage");
    // 1510 in the bank leaves 10, which shows that the price and nothing more was taken.
    Prefs::SetInt("Cash", 500 * 3 + 10);
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 10);
    EXPECT_EQ(Prefs::GetInt("020CarLedEnabled"), 1);
    const Color cyan{0, 1, 1, 1};
    EXPECT_TRUE(Near(Prefs::GetColor("020CurrentCarLedColor"), cyan));
    EXPECT_TRUE(mg->paintMenu->isOpen()) << "fitted: back to the visual menu";
    EXPECT_TRUE(glow->activeSelf()) << "the bought glow stays";
    EXPECT_TRUE(Near(TheManager::carLedMat->GetColor("_Color"), cyan));
    Call("OpenLeds");
    EXPECT_TRUE(mg->ledMenu->installedSprite->activeSelf()) << "the fitted glow is marked";
}

TEST_F(Finishes, TheTintStartsFromTheStoredGlassAndItsSliderSetsTheDarkness) {
    // These need no scene, so they run before the garage is opened. 0.125 is exactly 12.5 percent
    // and goes to the even neighbour 12, where ordinary rounding would give 13.
    EXPECT_EQ(TuningColorSetter::PercentText(0.885f), "% 88");
    EXPECT_EQ(TuningColorSetter::PercentText(0.125f), "% 12") << "halves to even";
    EXPECT_EQ(TuningColorSetter::PercentText(0.55f), "% 55");
    OpenOnLevelThreeCar();
    const Color stored{0.2f, 0.1f, 0.05f, 0.5f};
    Prefs::SetColor("020CurrentWindowColor", stored);
    Prefs::SetInt("Cash", 100000);
    Call("OpenWindowTint");
    TintMenu& t = *mg->tintMenu;
    ASSERT_TRUE(t.isOpen());
    // The slider runs at 1.1 times the glass's alpha: 0.5 * 1.1 = 0.55. The way back divides by
    // 1.1, so a slider at 1 gives an alpha of about 0.909 and the glass stays short of opaque.
    EXPECT_NEAR(t.tintSlider->value, 0.55f, 1e-5);
    EXPECT_EQ(t.transparencyPercentage->text, "% 55");
    TuningColorSetter& tcs = *mg->tuningColorSetter;
    EXPECT_TRUE(Near(tcs.color.ToColor(), stored)) << "the pickers start from the stored window colour";
    EXPECT_FALSE(t.installButton->isEnabled);
    Call("SetWindowTint", "1");
    EXPECT_FLOAT_EQ(tcs.transparency, 1 / 1.1f);
    EXPECT_FLOAT_EQ(TheManager::windowMat->GetColor("_Color").a, 1 / 1.1f) << "previewed at once";
    // The side and back windows have a material of their own, and the preview must reach both.
    EXPECT_FLOAT_EQ(TheManager::sideBackWindowMat->GetColor("_Color").a, 1 / 1.1f);
    Call("BackButton");
    EXPECT_EQ(TheManager::windowMat->GetColor("_Color"), stored) << "cancel puts the stored glass back";
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000);

    Call("OpenWindowTint");
    // The hue is left alone, so it comes from the stored glass: (0.2, 0.1, 0.05) has a hue of 20
    // degrees. With saturation 1, brightness 0.5 and the slider's 0.88 / 1.1 = 0.8, the result is
    // about (0.5, 0.167, 0, 0.8).
    Call("SetSaturationBrightness", "1,0.5");
    Call("SetWindowTint", "0.88");
    Call("ConfirmationAskCustomization");
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000 - 200 * 3);
    const Color glass = Prefs::GetColor("020CurrentWindowColor");
    EXPECT_FLOAT_EQ(glass.a, 0.88f / 1.1f);
    // The stored glass's hue at full saturation and half brightness.
    EXPECT_TRUE(Near(glass, Hsb{Hsb::FromColor(stored).h, 1, 0.5f, 0.88f / 1.1f}.ToColor()));
    EXPECT_EQ(TheManager::windowMat->GetColor("_Color"), glass);
    EXPECT_TRUE(mg->paintMenu->isOpen()) << "applied: back to the visual menu";
}

TEST_F(Finishes, AStoredColourThatIsNotOneShowsTheStockColourAndIsKept) {
    OpenOnLevelThreeCar();
    const StockCarProperties& stock = LoadStockCarProperties("020");
    Prefs::SetString("020CurrentWindowColor", "not a colour");
    Prefs::SetString("020CurrentBodyColor", "AAAA");
    {
        // The block ends this capture before the next one begins, so the message about the body
        // colour must come from the repaint itself.
        LogCapture log;
        Call("OpenWindowTint");
        EXPECT_TRUE(Near(mg->tuningColorSetter->colorToSet, stock.stockWindowColor));
        EXPECT_TRUE(log.Contains("\"020CurrentWindowColor\""));
        Call("BackButton");
    }
    LogCapture log;
    TheManager::GetCurrentCarValues(true);
    TheManager::SetPartColors();
    EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"), stock.stockColor);
    EXPECT_EQ(TheManager::windowMat->GetColor("_Color"), stock.stockWindowColor);
    EXPECT_TRUE(log.Contains("\"020CurrentBodyColor\""));
    // Read back as text: showing the stock colour must not write it over the stored string.
    EXPECT_EQ(Prefs::GetString("020CurrentWindowColor"), "not a colour") << "nothing stored is lost";
    EXPECT_EQ(Prefs::GetString("020CurrentBodyColor"), "AAAA");
}

TEST_F(Finishes, TheEditorsAreOnlyForOwnedCars) {
    Open();
    Call("DisableCareerCreatedParent");
    BrowseTo("020");
    for (const char* op : {"OpenVinyls", "OpenPlainVinyls", "OpenLeds", "OpenWindowTint"}) {
        Call(op);
        // All three menus are checked after each operation, so one that opens a different editor
        // is caught as well.
        EXPECT_FALSE(mg->vinylMenu->isOpen() || mg->ledMenu->isOpen() || mg->tintMenu->isOpen()) << op;
    }
}

}  // namespace
}  // namespace nl::test
