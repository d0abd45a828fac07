// The paint shop: a live preview, the price by area and finish, applying and cancelling.
#include "engine/render/material.h"
#include "garage/garage_ui.h"
#include "garage/menus/paint_menu.h"
#include "engine/ui/ui_button.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Presses the paint menu's buttons by name and checks the outcome in three places: the shared body
// and hood materials, the menu's price and button, and the stored keys that begin with the car ID.
// A swatch press only recolours the materials; cash and keys change once the purchase is
// confirmed. Each test opens the garage, dismisses the career-created panel and enters the cars
// menu before the paint menu.
Color ColorOf(const std::shared_ptr<Material>& m) { return m->GetColor("_Color"); }

TEST_F(Garage, APaintPreviewIsUndoneByTheBackStepAndNothingIsCharged) {
    Open();
    Call("DisableCareerCreatedParent");
    Prefs::SetInt("Cash", 100000);
    const Color stored = Prefs::GetColor("010CurrentBodyColor");
    Call("OpenCars");
    Call("OpenPaint");
    ASSERT_TRUE(mg->paintMenu->isOpen());
    EXPECT_EQ(mg->currentMenu, "Visual");
    EXPECT_FALSE(mg->paintMenu->installButton->isEnabled) << "nothing chosen yet";
    Call("PaintSwatch", "5");
    EXPECT_TRUE(mg->paintMenu->installButton->isEnabled);
    EXPECT_EQ(mg->paintMenu->installButton->defaultColor, garage_ui::kAccent);
    EXPECT_EQ(ColorOf(TheManager::carMainMaterial), PaintMenu::kSwatches[5]) << "the preview is on the car";
    EXPECT_EQ(ColorOf(TheManager::hoodMat), PaintMenu::kSwatches[5]) << "the full body takes the hood along";
    Call("BackButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_EQ(ColorOf(TheManager::carMainMaterial), stored) << "the stored look is back";
    EXPECT_EQ(Prefs::GetInt("Cash"), 100000);
}

TEST_F(Garage, ApplyingPaintChargesOnceAndStoresTheAreasLook) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenPaint");
    PaintMenu& paint = *mg->paintMenu;
    // The hood in metal: twice the paint price of the hood.
    Call("PaintHood");
    Call("MetalFinish");
    Call("PaintSwatch", "2");
    // The hood's base of 100 is doubled by the metal finish, and paintPrice then scales the 200 by
    // the car's level, so the expected price follows whatever level the car has.
    const int price = TheManager::paintPrice(100 * 2);
    EXPECT_EQ(paint.currentCustomizationPrice, price);
    EXPECT_EQ(paint.currentCustomizationName, "HOOD METAL");
    // One short of the price puts the refusal right at the boundary.
    Prefs::SetInt("Cash", price - 1);
    Call("ConfirmationAskCustomization");
    EXPECT_FALSE(mg->purchase->open());
    EXPECT_NE(ColorOf(TheManager::hoodMat), PaintMenu::kSwatches[2]) << "a refused purchase shows the stored look";
    Call("CloseMessage");
    // The refusal put the stored look back, so the swatch has to be chosen again before there is
    // anything to buy.
    Call("PaintSwatch", "2");
    Prefs::SetInt("Cash", price);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    Call("ConfirmYes");  // a second press has nothing to confirm
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetColor("010CurrentHoodColor"), PaintMenu::kSwatches[2]);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentHoodMetallic"), PaintMenu::Metallic(true));
    // The world paints the car from the same keys.
    TheManager::hoodMat->SetColor("_Color", Color::White());
    // The hood was just whitened, so it can regain the swatch colour only by way of the stored
    // keys: the ID selects them, GetCurrentCarValues reads them and SetPartColors puts them on the
    // material, in that order.
    TheManager::currentCarID = "010";
    TheManager::GetCurrentCarValues(true);
    TheManager::SetPartColors();
    EXPECT_EQ(ColorOf(TheManager::hoodMat), PaintMenu::kSwatches[2]);
    // A car not owned has no paint shop.
    Call("BackButton");
    Call("NextCar");
    Call("OpenPaint");
    EXPECT_FALSE(paint.isOpen());
}

}  // namespace
}  // namespace nl::test
