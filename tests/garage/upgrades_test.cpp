// The upgrade menu: one level a press, the price rule, the top level, and what the car then is.
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/upgrades_menu.h"
#include "garage_fixture.h"
#include "shell/number_text.h"

namespace nl::test {
namespace {

// Buys upgrades through the garage's operations and checks the cash, the stored level, the labels
// and the performance bars together. A press on an area buys its next level at unit price times
// that level times the car's required level, and the menu then shows the following level's price.
// Levels live in prefs keyed by car ID and area, so a test sets them before opening the menu, and
// they are limited to 0 to 20 when used.
TEST_F(Garage, AnUpgradeCostsUnitTimesNextLevelTimesCarLevelAndRaisesOneLevel) {
    Open();
    Call("OpenCars");
    Call("OpenUpgrade");
    UpgradesMenu& up = *mg->upgradesMenu;
    ASSERT_TRUE(up.isOpen());
    EXPECT_EQ(mg->currentMenu, "Upgrade");
    // The price rule takes the level from the stock record, so the expected amounts follow the
    // car's data instead of a literal.
    const int carLevel = LoadStockCarProperties("010").requiredLevel;
    for (auto& a : up.areas) {
        EXPECT_EQ(a.levelLabel->text, "LV 0 / 20") << a.operation;
        EXPECT_FLOAT_EQ(a.fillCircle->fillAmount, 0);
    }
    // Unit price 500, next level 1. After the purchase the next level is 2, so the label below
    // asks for twice as much.
    const int price = 500 * 1 * carLevel;
    Prefs::SetInt("Cash", price - 1);
    Call("UpgradeEngine");
    EXPECT_EQ(Prefs::GetInt("010CurrentEngineLevel"), 0) << "too little cash buys nothing";
    EXPECT_EQ(Prefs::GetInt("Cash"), price - 1);
    EXPECT_TRUE(mg->messages->open());
    Call("CloseMessage");
    Prefs::SetInt("Cash", price);
    // Read before the purchase, because the same bar is compared after it.
    const float torqueBefore = mg->carsMenu->bars[0]->fillAmount;
    Call("UpgradeEngine");
    EXPECT_EQ(Prefs::GetInt("010CurrentEngineLevel"), 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 0) << "exactly enough leaves 0";
    EXPECT_EQ(up.areas[0].levelLabel->text, "LV 1 / 20");
    EXPECT_EQ(up.areas[0].priceLabel->text, "$ " + WholeNumberText(500 * 2 * carLevel));
    EXPECT_GT(mg->carsMenu->bars[0]->fillAmount, torqueBefore) << "the bars follow";
    // The transmission decides the drivetrain the bars name.
    Prefs::SetInt("Cash", 1000000);
    for (int i = 0; i < 2; ++i) Call("UpgradeTransmission");
    // Works the car's values out again from the stored levels, so that the drivetrain read next
    // reflects the two new transmission levels.
    TheManager::GetCurrentPerformanceValues();
    EXPECT_EQ(TheManager::defaultDrivelineTransmission(), "RWD");
    // Back to the car menu with the bars (the welcome of the new career is closed first).
    Call("DisableCareerCreatedParent");
    Call("BackButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_TRUE(mg->carsMenu->performanceBarsParent->activeSelf());
}

// Starts one level below the top, so a single press covers both the dearest step and the change to
// the finished state.
TEST_F(Garage, TheTopLevelHidesTheButtonAndSellsNoMore) {
    Open();
    Prefs::SetInt("010CurrentChassisLevel", 19);
    Prefs::SetInt("Cash", 10000000);
    Call("OpenCars");
    Call("OpenUpgrade");
    UpgradesMenu& up = *mg->upgradesMenu;
    const int carLevel = LoadStockCarProperties("010").requiredLevel;
    const int before = Prefs::GetInt("Cash");
    Call("UpgradeChassis");
    // The step from 19 to 20 is charged for level 20: 350 * 20 = 7000 times the car's level.
    EXPECT_EQ(Prefs::GetInt("Cash"), before - 350 * 20 * carLevel);
    EXPECT_EQ(Prefs::GetInt("010CurrentChassisLevel"), 20);
    EXPECT_FALSE(up.areas[5].button->gameObject->activeSelf());
    EXPECT_TRUE(up.areas[5].maxObject->activeSelf());
    Call("UpgradeChassis");  // a script pressing the hidden button
    EXPECT_EQ(Prefs::GetInt("010CurrentChassisLevel"), 20);
    EXPECT_EQ(Prefs::GetInt("Cash"), before - 350 * 20 * carLevel);
}

// Covers two limits: the menu stays shut for a car that is not owned, and a stored level above the
// top is used as 20 and logged, but not rewritten.
TEST_F(Garage, UpgradesAreOnlyForOwnedCarsAndALevelAboveTheTopIsNamed) {
    Open();
    BrowseTo("020");
    Call("OpenUpgrade");
    EXPECT_FALSE(mg->upgradesMenu->isOpen()) << "a car not owned has no upgrade menu";
    Prefs::SetInt("010CurrentTurboLevel", 45);
    BrowseTo("010");
    // Has to exist before the menu opens, as the level is read and the line logged during that
    // call.
    LogCapture log;
    Call("OpenUpgrade");
    EXPECT_TRUE(log.Contains("010CurrentTurboLevel holds 45, outside 0 to 20: 20 is used"));
    EXPECT_EQ(mg->upgradesMenu->areas[1].levelLabel->text, "LV 20 / 20") << "held to the top, as the car drives";
    // Area 1 is the turbo. It is called directly here to see the refusal as a return value.
    EXPECT_FALSE(mg->upgradesMenu->Upgrade(1)) << "nothing above the top is sold";
    EXPECT_EQ(Prefs::GetInt("010CurrentTurboLevel"), 45) << "left stored";
}

}  // namespace
}  // namespace nl::test
