// The garage: first run, showroom browsing, buying cars, selecting, the back step, units, settings.
#include <cmath>

#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage_fixture.h"
#include "shell/number_text.h"

namespace nl::test {
namespace {

// Covers two garage starts in one process. The order matters: the second half relies on the
// profile and the static values that the first start leaves behind.
TEST_F(Garage, FirstRunCreatesTheProfileWithTheStartingCarAndShowsIt) {
    Open();
    EXPECT_EQ(Prefs::GetInt("GameStatus"), 1);
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "010");
    EXPECT_EQ(Prefs::GetInt("010"), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentGraphicsLevel"), 1);
    EXPECT_EQ(Prefs::GetString("DistanceUnit"), "KM");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVolume"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CarViewDistanceMultiplier"), 1.0f);
    // The expected set-up values come from the car's own record, so a change of stock data does
    // not break the checks below.
    const StockCarProperties& p = LoadStockCarProperties("010");
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), p.stockRimID);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("010CurrentCarPointMultiplier"), p.stockLevelPointMultiplier);
    EXPECT_TRUE(Prefs::Raw("010CurrentBodyColor").has_value());
    // Raw asks whether the key exists at all, which the number returned by GetInt would not show.
    EXPECT_FALSE(Prefs::Raw("Cash").has_value()) << "the wallet starts absent";
    EXPECT_EQ(Prefs::GetInt("MainGarageOpenedNew"), 1);
    // Every car of the folder is in the showroom; exactly one shows, the selected one.
    EXPECT_EQ(mg->showroom->cars.size(), 6u);
    EXPECT_EQ(ActiveCars(), 1);
    EXPECT_EQ(mg->showroom->currentCarID, "010");
    EXPECT_TRUE(mg->mainMenu->isOpen());
    EXPECT_TRUE(mg->prompts->newCareerCreatedParent->activeSelf()) << "the welcome panel";
    // The button's index is the stored level: level 1 lights graphicsButtons[1] and leaves [0]
    // inactive.
    EXPECT_EQ(mg->settingsMenu->graphicsButtons[1]->defaultColor, garage_ui::kActive);
    EXPECT_EQ(mg->settingsMenu->graphicsButtons[0]->defaultColor, garage_ui::kInactive);
    EXPECT_FLOAT_EQ(TheManager::theGameHour, 12);

    // The welcome's start button leads to the message of the starting car.
    Call("CloseCareerCreatedParent");
    EXPECT_FALSE(mg->prompts->newCareerCreatedParent->activeSelf());
    // Only the first 30 bytes are compared, so whatever follows them in the message goes
    // unchecked.
    EXPECT_EQ(mg->messages->messageLabel->text.substr(0, 30),
              Strings::Get(Prompts::kWelcomeText).substr(0, 30));

    // A second start in the process: no new career, the loading cover, the game hour kept.
    TheManager::theGameHour = 20;
    // The hour was moved to 20 beforehand because a first start sets 12; a start that reset it
    // again would be noticed below.
    Open(false);
    EXPECT_FALSE(mg->prompts->newCareerCreatedParent->activeSelf());
    EXPECT_EQ(Prefs::GetInt("MainGarageOpenedNew"), 2);
    EXPECT_FLOAT_EQ(TheManager::theGameHour, 20);
    // This count is a static of the process, while MainGarageOpenedNew above lives in the profile.
    // Both must reach 2.
    EXPECT_EQ(MainGarageManager::mainGarageOpenedCount, 2);
}

TEST_F(Garage, BrowsingStopsAtBothEndsAndNeverChangesTheSelection) {
    Open();
    Call("OpenCars");
    auto& room = *mg->showroom;
    ASSERT_EQ(room.currentCarNumber, 0);
    EXPECT_FALSE(mg->carsMenu->leftArrowCars->isEnabled);
    EXPECT_TRUE(mg->carsMenu->rightArrowCars->isEnabled);
    // The method is called although its arrow is disabled, so the limit has to hold in the
    // browsing itself and not just in the button.
    Call("PreviousCar");
    EXPECT_EQ(room.currentCarNumber, 0) << "nothing left of the first car";
    // With six cars this walks from index 1 to 5, and after each step the previous car must be
    // hidden again.
    for (size_t i = 1; i < room.cars.size(); ++i) {
        Call("NextCar");
        EXPECT_EQ(room.currentCarNumber, static_cast<int>(i));
        EXPECT_EQ(ActiveCars(), 1);
    }
    EXPECT_FALSE(mg->carsMenu->rightArrowCars->isEnabled);
    Call("NextCar");
    EXPECT_EQ(room.currentCarNumber, static_cast<int>(room.cars.size()) - 1) << "nothing right of the last";
    // A car not owned: the locked view with its price, no selection, no way to drive it.
    EXPECT_EQ(room.currentCarID, "060");
    EXPECT_TRUE(mg->carsMenu->carLockedParent->activeSelf());
    EXPECT_TRUE(mg->carsMenu->diamondPriceParent->activeSelf()) << "060 is priced in diamonds";
    EXPECT_FALSE(mg->carsMenu->customizationButtonsParent->activeSelf());
    EXPECT_EQ(mg->carsMenu->diamondPriceLabel->text, "♦ 250");
    // Browsing moves only the showroom's currentCarID, here to "060"; the stored selection remains
    // the starting car.
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "010");
    // The keyboard browses too, once the new career's welcome (a dialog that takes every key) is closed.
    Call("DisableCareerCreatedParent");
    // The key is held for one frame and released for another, so one press gives one step, from
    // "060" to "050".
    Input::SetKey("left", true);
    Frames(1);
    Input::SetKey("left", false);
    Frames(1);
    EXPECT_EQ(room.currentCarID, "050");
}

// Each currency is tried one short of the price and with enough. Car "060" costs 250 diamonds, so
// 249 is refused and 257 leaves 7.
TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    // The balance is what the wallet holds before the purchase; bought is the expected outcome,
    // which every check in the loop branches on.
    struct Case {
        const char* car;
        const char* currency;
        int balance;
        bool bought;
    };
    const int cash = LoadStockCarProperties("020").price, diamonds = LoadStockCarProperties("060").price;
    for (auto c : {Case{"020", "Cash", cash - 1, false}, Case{"020", "Cash", cash, true},
                   Case{"060", "Diamond", diamonds - 1, false}, Case{"060", "Diamond", diamonds + 7, true}}) {
        SCOPED_TRACE(std::string(c.car) + " with " + std::to_string(c.balance) + " " + c.currency);
        // Every case gets its own profile, so neither a car bought nor money left over in an
        // earlier case can influence the next.
        profile = std::make_unique<TempProfile>();
        Open();
        Prefs::SetInt(c.currency, c.balance);
        // For a diamond case this puts 500 in the cash wallet, so that a charge to the wrong
        // currency would show. For a cash case it adds 0 and leaves the balance under test alone.
        // It has to run before otherBefore is read.
        Prefs::SetInt("Cash", Prefs::GetInt("Cash") + (std::string(c.currency) == "Diamond" ? 500 : 0));
        const int otherBefore = Prefs::GetInt(std::string(c.currency) == "Cash" ? "Diamond" : "Cash");
        BrowseTo(c.car);
        Call("BuyCar");
        EXPECT_EQ(mg->purchase->open(), c.bought) << "the confirmation opens only with enough";
        if (!c.bought) {
            EXPECT_TRUE(mg->messages->open());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; the rest of the message is free to vary.
            EXPECT_EQ(mg->messages->messageLabel->text.rfind(
                          std::string(c.currency) == "Cash" ? "现金不足" : "钻石不足", 0),
                      0u);
            Call("ConfirmYes");  // a script pressing yes anyway buys nothing
        } else {
            EXPECT_EQ(mg->purchase->cashPriceConfirmationParent->activeSelf(),
                      std::string(c.currency) == "Cash");
            Call("ConfirmYes");
        }
        const int price = std::string(c.currency) == "Cash" ? cash : diamonds;
        EXPECT_EQ(Prefs::GetInt(c.currency), c.bought ? c.balance - price : c.balance);
        EXPECT_EQ(Prefs::GetInt(std::string(c.currency) == "Cash" ? "Diamond" : "Cash"), otherBefore)
            << "the other currency is untouched";
        EXPECT_EQ(IsCarOwned(c.car), c.bought);
        EXPECT_EQ(Prefs::GetString("CurrentCarID"), c.bought ? c.car : "010");
        // This key belongs to the car's set-up values, so its presence shows that a purchase
        // writes the set-up along with the ownership, and that a refusal writes neither.
        EXPECT_EQ(Prefs::Raw(std::string(c.car) + "CurrentCarPointMultiplier").has_value(), c.bought);
        if (c.bought) {
            EXPECT_TRUE(mg->carsMenu->purchasedCarParent->activeSelf()) << "the celebration";
            EXPECT_EQ(mg->carsMenu->totalDriveLabel->text, "0");
            EXPECT_FALSE(mg->carsMenu->carLockedParent->activeSelf());
            Call("ClosePurchased");
            EXPECT_FALSE(mg->carsMenu->purchasedCarParent->activeSelf());
        }
        // The scene is unloaded before the next pass replaces the profile it was opened on.
        SceneManager::Unload();
    }
}

// Charge gets a currency, a price and a step that stores the goods. The three outcomes are tried
// in turn: the step throws, the balance is too small, and the balance is just enough.
TEST_F(Garage, APurchaseIsStoredWholeOrNotAtAll) {
    Open();
    Prefs::SetInt("Cash", 100);
    // The store step fails half-way: neither the charge nor the first write is kept.
    EXPECT_THROW(PurchaseFlow::Charge("Cash", 60,
                                      [] {
                                          Prefs::SetInt("020", 1);
                                          throw std::runtime_error("disk full");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);
    EXPECT_FALSE(Prefs::Raw("020").has_value());
    EXPECT_FALSE(PurchaseFlow::Charge("Cash", 101, [] { Prefs::SetInt("020", 1); })) << "short by one";
    EXPECT_FALSE(Prefs::Raw("020").has_value());
    EXPECT_TRUE(PurchaseFlow::Charge("Cash", 100, [] { Prefs::SetInt("020", 1); }));
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetInt("020"), 1);
    // Reopening makes the next read come from what was stored, not from values held since the
    // write.
    profile->Reopen();
    EXPECT_EQ(Prefs::GetInt("020"), 1) << "kept across a restart";
}

TEST_F(Garage, OnlyAnOwnedCarIsEverSelected) {
    Open();
    BrowseTo("030");
    Call("SelectCarButton");
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "010");
    Call("DriveButton");  // the drive menu keeps the selection when the shown car is not owned
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "010");
    // A crafted profile: the selection names a car never bought, or none at all.
    for (const char* stored : {"050", "999", "../010", ""}) {
        SCOPED_TRACE(stored);
        Prefs::SetString("CurrentCarID", stored);
        // The capture has to exist before Open, because the message is logged while the garage
        // starts.
        LogCapture log;
        Open();
        EXPECT_TRUE(log.Contains("\"CurrentCarID\"")) << "the log names the key";
        EXPECT_EQ(mg->showroom->currentCarID, "010");
        // The world reads the selection by its own route, so the fallback is checked there
        // separately from the showroom.
        TheManager::GetCurrentCarValues(true);
        EXPECT_EQ(TheManager::currentCarID, "010") << "the world builds the starting car";
        EXPECT_EQ(Prefs::GetString("CurrentCarID"), stored) << "the stored value is left as it was";
    }
}

TEST_F(Garage, BackStepsCloseWhatIsOnTopAndRestoreTheMenuUnder) {
    Open();
    // The welcome panel takes every key, so it must be closed before the escape press further down
    // can reach the menus.
    Call("DisableCareerCreatedParent");
    Call("DriveButton");
    ASSERT_TRUE(mg->driveMenu->isOpen());
    // Settings opens over the current menu and is tracked in currentAltMenu, so one back step
    // clears that name and shows the drive panel again without leaving the drive menu.
    Call("OpenSettings");
    EXPECT_EQ(mg->currentAltMenu, "SettingsMenu");
    EXPECT_FALSE(mg->driveMenu->root->activeSelf());
    Call("BackButton");
    EXPECT_TRUE(mg->currentAltMenu.empty());
    EXPECT_TRUE(mg->driveMenu->isOpen()) << "the drive panel shows again";
    // Escape (the keyboard's back) leaves the drive menu for the first menu.
    Input::SetKey("escape", true);
    Frames(1);
    Input::SetKey("escape", false);
    Frames(1);
    EXPECT_TRUE(mg->mainMenu->isOpen());
    // Look around, then back: the main buttons return.
    Call("LookButton");
    EXPECT_EQ(mg->currentMenu, "LookCar");
    EXPECT_FALSE(mg->mainMenu->isOpen());
    Call("BackButton");
    EXPECT_TRUE(mg->mainMenu->isOpen());
    EXPECT_TRUE(mg->mainMenu->mainButtonsParent->activeSelf());
    // Parts, from the car menu for an owned car, and back to the car menu.
    Call("OpenCars");
    Call("OpenParts");
    EXPECT_EQ(mg->currentMenu, "Parts");
    Call("BackButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    Call("BackButton");
    EXPECT_TRUE(mg->mainMenu->isOpen());
    // On the first menu the back step asks whether to leave the game.
    Call("BackButton");
    EXPECT_TRUE(mg->prompts->exitGameConfirmation->activeSelf());
    // The title is read after 0.3 seconds of running, so it need not be right in the very frame of
    // the menu change.
    Seconds(0.3f);
    EXPECT_EQ(mg->mainTitleLabel->text, "车库");
}

TEST_F(Garage, UnitsConvertTheRecordAndAreStored) {
    Open();
    // Records are stored in kilometres and converted for display: 100 x 0.621371 is 62.1, shown as
    // "62", and 200 gives 124.3, shown as "124".
    Prefs::SetFloat("010TotalDrive", 100);
    Prefs::SetFloat("010TopSpeed", 200);
    Prefs::SetFloat("010BestJump", 30);
    Call("OpenCars");
    Call("UseMile");
    EXPECT_EQ(Prefs::GetString("DistanceUnit"), "Mile");
    EXPECT_EQ(TheManager::currentDistanceUnit, "MI");
    EXPECT_EQ(mg->carsMenu->totalDriveLabel->text, "62");
    EXPECT_EQ(mg->carsMenu->topSpeedLabel->text, "124");
    EXPECT_EQ(mg->carsMenu->bestJumpLabel->text, "30") << "jumps are not converted";
    for (UiLabel* l : mg->KMHLabels) EXPECT_EQ(l->text, "MPH");
    for (UiLabel* l : mg->KMLabels) EXPECT_EQ(l->text, "MI");
    // Restarting on the same profile shows that the multiplier is derived again from the stored
    // unit.
    Open(false);
    EXPECT_FLOAT_EQ(mg->mileMultiplier, 0.621371f) << "read back at the next start";
    Call("UseKM");
    EXPECT_EQ(Prefs::GetString("DistanceUnit"), "KM");
    EXPECT_FLOAT_EQ(TheManager::mileMultiplier, 1.0f);
}

TEST_F(Garage, SettingsAreStoredWhenPressedAndShownAtTheNextStart) {
    Open();
    Call("OpenSettings");
    Call("HighGraphics");
    Call("ActivateTiltController");
    struct Slide {
        float value, stored;
    };
    // The slider's ends 0 and 1 stand for the multipliers 0.9 and 1.15, so the stored number is
    // not the slider's position.
    for (auto s : {Slide{0, 0.9f}, Slide{1, 1.15f}}) {
        Call("SetCameraViewDistance", std::to_string(s.value));
        EXPECT_NEAR(Prefs::GetFloat("CarViewDistanceMultiplier"), s.stored, 1e-6);
    }
    // The volume slider stores the volume and the sound follows at once.
    mg->settingsMenu->audioVolumeSlider->SetValue(0.25f);
    // One frame lets the slider's change reach the profile and the listener.
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVolume"), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    Call("SetAudioVolume", "7");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVolume"), 1.0f) << "held to 0..1";
    // A nan compares false with both bounds, so a clamp made of comparisons could let it through;
    // the stored volume must still be 1.
    Call("SetAudioVolume", "nan");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVolume"), 1.0f);
    EXPECT_EQ(Prefs::GetInt("CurrentGraphicsLevel"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentControllerType"), 2);
    // The next start has to light the buttons from the stored levels, both 2 here, and to set the
    // listener to the stored volume of 1.
    Open(false);
    EXPECT_EQ(mg->settingsMenu->controllerButtons[2]->defaultColor, garage_ui::kActive);
    EXPECT_EQ(mg->settingsMenu->controllerButtons[0]->defaultColor, garage_ui::kInactive);
    EXPECT_EQ(mg->settingsMenu->graphicsButtons[2]->defaultColor, garage_ui::kActive);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(Garage, TwoRewardedVideosAddTwoThousandCash) {
    Open();
    Call("AddMoney");
    // A video lasts 30 seconds, and the extra 0.2 lets it finish and pay its 1,000 before the next
    // call.
    Seconds(30.2f);
    Call("AddMoney");
    Seconds(30.2f);
    EXPECT_EQ(Prefs::GetInt("Cash"), 2000);
    EXPECT_EQ(mg->cashLabel->text, "$ 2,000");
    Call("ShowRewardedVideo");
    Seconds(30.2f);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 1);
}

TEST_F(Garage, TheSettingsLanguageChangesEveryLabelAtOnceAndIsStored) {
    Open();
    // The lookup includes inactive objects because the settings menu is never opened in this test.
    // The text is fetched anew at each call, so it shows the language of that moment.
    auto label = [&](const char* button) {
        return garage_ui::LabelOf(scene->FindIncludingInactive(button)->GetComponent<UiButton>())->text;
    };
    Call("SetLanguage", "zh-Hans");
    EXPECT_EQ(Prefs::GetString("Language"), "zh-Hans");
    EXPECT_EQ(label("KmButton"), "公里");
    EXPECT_EQ(label("ExitGameButton"), "退出");
    Call("SetLanguage", "en");
    EXPECT_EQ(label("KmButton"), "KM");
    EXPECT_EQ(label("ChineseButton"), "中文") << "each language keeps its own name";
    // A language the game does not offer is ignored, and the last valid choice stays stored.
    Call("SetLanguage", "fr");
    EXPECT_EQ(Prefs::GetString("Language"), "en");
}

TEST_F(Garage, AnUpgradeLevelOutOfRangeIsNamedAndHeldToTheTopLevel) {
    Open();
    // The level is written after the start but before the cars menu opens, since the message is
    // expected from opening that menu.
    Prefs::SetInt("010CurrentEngineLevel", 999);
    LogCapture log;
    Call("OpenCars");
    EXPECT_TRUE(log.Contains("010CurrentEngineLevel holds 999, outside 0 to 20: 20 is used"));
    // A bar filled beyond 1 would mean that the raw 999 had been used in place of the held 20.
    for (UiSprite* bar : mg->carsMenu->bars) EXPECT_LE(bar->fillAmount, 1.0f);
    EXPECT_EQ(Prefs::GetInt("010CurrentEngineLevel"), 999) << "left stored";
}

// This needs no garage, only the number formatter. Halves go to the even neighbour, so 2.5 gives
// "2" while 3.5 gives "4", and a nan is shown as "0".
TEST(WholeNumbers, ShowThousandsSeparatorsAndRoundHalvesToEven) {
    struct Case {
        double v;
        const char* text;
    };
    // Only the first element names its type; the list's type is deduced from it and the bare
    // braces convert to Case.
    for (auto c : {Case{0, "0"},
                   {999, "999"},
                   {1000, "1,000"},
                   {1234567.4, "1,234,567"},
                   {2.5, "2"},
                   {3.5, "4"},
                   {-25000, "-25,000"},
                   {NAN, "0"}})
        EXPECT_EQ(WholeNumberText(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace nl::test
