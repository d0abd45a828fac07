// Stance: the slider mappings, the price by the car's level, applying and leaving.
#include "engine/ui/ui_slider.h"
#include "garage/menus/stance_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Checks the two stance mappings by value, then follows a purchase through the open menu: the
// sliders start from the stored stance, a confirmed purchase writes camber and height together,
// and a later change without one leaves the prefs alone.
TEST_F(Garage, StanceSlidersMapToCamberAndHeightAndApplyStoresThePair) {
    struct Case {
        float slider, camber, height;
    };
    // Camber is the slider times the maximum, 0.5 * 15 = 7.5. Height is 0.02 + 0.2 * slider, so
    // 0.5 gives 0.12.
    for (auto c : {Case{0, 0, 0.02f}, Case{1, 15, 0.22f}, Case{0.5f, 7.5f, 0.12f}}) {
        EXPECT_FLOAT_EQ(StanceMenu::CamberOf(c.slider, 15), c.camber) << c.slider;
        EXPECT_FLOAT_EQ(StanceMenu::HeightOf(c.slider), c.height) << c.slider;
    }
    Open();
    Call("DisableCareerCreatedParent");
    // Stored before the menu opens, since the slider is set from it: (0.12 - 0.02) / 0.2 = 0.5.
    Prefs::SetFloat("010CurrentSuspensionHeightValue", 0.12f);
    Call("OpenCars");
    Call("OpenVisual");
    Call("OpenTuningStance");
    StanceMenu& stance = *mg->stanceMenu;
    ASSERT_TRUE(stance.isOpen());
    EXPECT_NEAR(stance.heightSlider->value, 0.5f, 1e-5) << "the sliders start from the stored stance";
    EXPECT_EQ(stance.currentCustomizationPrice, TheManager::partPrice(300));
    // Camber comes first and height second: full camber, lowest height.
    Call("SetStance", "1 0");
    EXPECT_FLOAT_EQ(stance.camberValue, 15);
    EXPECT_FLOAT_EQ(stance.heightValue, 0.02f);
    Prefs::SetInt("Cash", stance.currentCustomizationPrice);
    Call("ConfirmationAskCustomization");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentCamberValue"), 15);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentSuspensionHeightValue"), 0.02f);
    // A preview left without applying is not stored.
    Call("SetStance", "0 1");
    Call("BackButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentSuspensionHeightValue"), 0.02f);
}

}  // namespace
}  // namespace nl::test
