/*
 * Shows one car at a time, with its performance and either its driving record or its price,
 * depending on ownership. The arrows ask the showroom to move, and if it does, UpdateShownCar
 * refills the panels from the showroom's scp, the shown car's stock properties. Buying goes
 * through the purchase flow: its store callback writes ownership, selection and set-up, and its
 * done callback refreshes the panels and raises the celebration. Buttons are switched off through
 * the routes until ClosePurchased switches them on again. The selected car is stored on buying or
 * on pressing select.
 */
#include "garage/menus/cars_menu.h"

#include <algorithm>

#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void CarsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "CarsMenuParent", parent);
    leftArrowCars = Button(
        s, "LeftArrowCars", root, "<", {{0, 0.5f}, {45, -40}, {70, 120}}, [this] { Browse(-1); }, kButton,
        56);
    rightArrowCars = Button(
        s, "RightArrowCars", root, ">", {{1, 0.5f}, {-45, -40}, {70, 120}}, [this] { Browse(1); }, kButton,
        56);
    carTitleLabel = Text(s, "CarTitleLabel", root, "", 40, {{0.5f, 1}, {0, -125}, {700, 50}}, kText);
    levelLabel = Text(s, "LevelLabel", root, "", 24, {{0.5f, 1}, {0, -165}, {700, 34}}, kDim);

    // Left column: the performance bars.
    performanceBarsParent = Panel(s, "PerformanceBarsParent", root, {{0, 1}, {200, -240}, {340, 190}});
    Box(s, "Back", performanceBarsParent, {{0.5f, 0.5f}, {}, {340, 190}}, kPanel, 0);
    const char* names[3] = {TextId("garage.car.acceleration"), TextId("garage.car.handling"),
                            TextId("garage.car.offroad")};
    for (int i = 0; i < 3; ++i) {
        // The three rows sit at y 60, 5 and -50, each with its title 14 above and its bar 8 below.
        const float y = 60 - i * 55.0f;
        Text(s, std::string("BarTitle") + char('0' + i), performanceBarsParent, TextOf{names[i]}, 20,
             {{0.5f, 0.5f}, {0, y + 14}, {320, 26}}, kDim, -1);
        Box(s, std::string("BarTrack") + char('0' + i), performanceBarsParent,
            {{0.5f, 0.5f}, {0, y - 8}, {320, 12}}, kInactive, 1);
        // Lies exactly on the track, so the part of the width left unfilled shows the track
        // beneath.
        bars[i] = Box(s, std::string("Bar") + char('0' + i), performanceBarsParent,
                      {{0.5f, 0.5f}, {0, y - 8}, {320, 12}}, kAccent, 2);
        bars[i]->fillType = UiFill::Horizontal;
    }
    drivelineLabel =
        Text(s, "DrivelineLabel", performanceBarsParent, "", 20, {{0.5f, 0}, {0, 14}, {320, 24}}, kDim, 1);

    // Right column: the record of an owned car, or the price of a locked one.
    carDashboardParent = Panel(s, "CarDashboardParent", root, {{1, 1}, {-200, -240}, {340, 190}});
    Box(s, "Back", carDashboardParent, {{0.5f, 0.5f}, {}, {340, 190}}, kPanel, 0);
    // Builds one row of the record. The value label is returned through a reference to the member
    // pointer, and the unit label is filed in the shared list for speeds or distances.
    auto stat = [&](const char* name, const char* title, float y, UiLabel*& value, bool speed) {
        Text(s, std::string(name) + "Title", carDashboardParent, TextOf{title}, 22,
             {{0.5f, 0.5f}, {-40, y}, {240, 30}}, kDim, -1);
        value = Text(s, name, carDashboardParent, "0", 28, {{0.5f, 0.5f}, {45, y}, {150, 34}}, kText, 1);
        UiLabel* unit = Text(s, std::string(name) + "Unit", carDashboardParent, speed ? "KMH" : "KM", 18,
                             {{0.5f, 0.5f}, {150, y}, {60, 26}}, kAccent, -1);
        (speed ? ctx.state.KMHLabels : ctx.state.KMLabels).push_back(unit);
    };
    stat("TotalDriveLabel", TextId("garage.car.totalDrive"), 55, totalDriveLabel, false);
    stat("TopSpeedLabel", TextId("garage.car.topSpeed"), 0, topSpeedLabel, true);
    Text(s, "BestJumpLabelTitle", carDashboardParent, TextOf{"garage.car.bestJump"}, 22,
         {{0.5f, 0.5f}, {-40, -55}, {240, 30}}, kDim, -1);
    bestJumpLabel =
        Text(s, "BestJumpLabel", carDashboardParent, "0", 28, {{0.5f, 0.5f}, {45, -55}, {150, 34}}, kText, 1);
    // In metres and in neither unit list, matching UpdateStatistics, which does not apply
    // mileMultiplier to the jump.
    Text(s, "BestJumpUnit", carDashboardParent, "M", 18, {{0.5f, 0.5f}, {150, -55}, {60, 26}}, kAccent, -1);

    // Takes the same place as the dashboard above; UpdateShownCar keeps just one of them active.
    carLockedParent = Panel(s, "CarLockedParent", root, {{1, 1}, {-200, -240}, {340, 190}});
    Box(s, "Back", carLockedParent, {{0.5f, 0.5f}, {}, {340, 190}}, kPanel, 0);
    Text(s, "LockedTitle", carLockedParent, TextOf{"garage.car.locked"}, 24,
         {{0.5f, 0.5f}, {0, 70}, {320, 30}}, kDim);
    // The cash and diamond prices also share one spot, and UpdateCarValues picks which is shown.
    cashPriceParent = Panel(s, "CashPriceParent", carLockedParent);
    priceLabel = Text(s, "PriceLabel", cashPriceParent, "", 40, {{0.5f, 0.5f}, {0, 20}, {320, 50}}, kAccent);
    diamondPriceParent = Panel(s, "DiamondPriceParent", carLockedParent);
    diamondPriceLabel = Text(s, "DiamondPriceLabel", diamondPriceParent, "", 40,
                             {{0.5f, 0.5f}, {0, 20}, {320, 50}}, {0.45f, 0.85f, 1, 1});
    buyButton = Button(
        s, "BuyCarButton", carLockedParent, TextOf{"garage.car.buy"}, {{0.5f, 0.5f}, {0, -55}, {240, 64}},
        [this] { BuyCar(); }, kAccent, 30);

    // Bottom: what an owned car can do.
    customizationButtonsParent = Panel(s, "CustomizationButtonsParent", root);
    selectCarButton = Button(
        s, "SelectCarButton", customizationButtonsParent, TextOf{"garage.car.select"},
        {{0.5f, 0}, {-440, 60}, {200, 76}}, [this] { SelectCarButton(); }, kAccent, 26);
    // Other menus are reached by route name, so this class holds no pointers to them.
    openMapsButton = Button(
        s, "OpenMapsButton", customizationButtonsParent, TextOf{"garage.car.driveNow"},
        {{0.5f, 0}, {-220, 60}, {200, 76}}, [this] { ctx.routes.Operate("OpenMapsButton"); }, kButton, 24);
    Button(
        s, "OpenUpgradeButton", customizationButtonsParent, TextOf{"garage.car.upgrade"},
        {{0.5f, 0}, {0, 60}, {200, 76}}, [this] { ctx.routes.Operate("OpenUpgrade"); }, kButton, 24);
    Button(
        s, "OpenVisualButton", customizationButtonsParent, TextOf{"garage.car.customise"},
        {{0.5f, 0}, {220, 60}, {200, 76}}, [this] { ctx.routes.Operate("OpenVisual"); }, kButton, 24);
    Button(
        s, "PartsButton", customizationButtonsParent, TextOf{"garage.parts"},
        {{0.5f, 0}, {440, 60}, {200, 76}}, [this] { ctx.routes.Operate("OpenParts"); }, kButton, 24);

    // The celebration after a purchase.
    purchasedCarParent = Panel(s, "PurchasedCarParent", parent);
    Box(s, "PurchasedBackground", purchasedCarParent, {{0.5f, 0.5f}, {}, {4000, 4000}},
        {0.02f, 0.02f, 0.05f, 0.6f}, 30);
    Box(s, "PurchasedCarVortex", purchasedCarParent, {{0.5f, 0.5f}, {0, 40}, {640, 220}},
        {0.95f, 0.62f, 0.12f, 0.25f}, 31);
    Text(s, "PurchasedTitle", purchasedCarParent, TextOf{"garage.car.newCar"}, 64,
         {{0.5f, 0.5f}, {0, 80}, {700, 80}}, kAccent, 0, 32);
    purchasedCarLabel = Text(s, "PurchasedCarLabel", purchasedCarParent, "", 32,
                             {{0.5f, 0.5f}, {0, 10}, {700, 44}}, kText, 0, 32);
    Button(
        s, "ClosePurchased", purchasedCarParent, TextOf{"garage.ok"}, {{0.5f, 0.5f}, {0, -90}, {220, 68}},
        [this] { ClosePurchased(); }, kAccent, 30, 32);
    purchasedCarParent->SetActive(false);
    root->SetActive(false);
}

// Turn and centre are fixed; only the camera's distance comes from the shared state.
std::optional<CameraView> CarsMenu::view() const {
    return CameraView{{0, -145, 0}, Vec3{-0.818f, 1.25f, 0.5f}, Vec3{0, 0, ctx.state.cameraStartZ}};
}

// Refilled on every opening, because another menu may have changed the car's values since the last
// one.
void CarsMenu::Open() {
    Menu::Open();
    UpdateShownCar();
}

void CarsMenu::Back() { ctx.routes.OpenFirstMenu(); }

// Zero counts as a step to the right. The direction is set first because the showroom takes it
// from that field, and the panels are refilled only when the showroom returns true.
void CarsMenu::Browse(int direction) {
    if (!isOpen()) return;
    ctx.showroom.currentDirection = direction < 0 ? -1 : 1;
    if (ctx.showroom.UpdateShowingCar()) UpdateShownCar();
}

void CarsMenu::SetActiveArrows() {
    leftArrowCars->SetIsEnabled(!ctx.showroom.atFirst());
    rightArrowCars->SetIsEnabled(!ctx.showroom.atLast());
}

void CarsMenu::UpdateShownCar() {
    Showroom& room = ctx.showroom;
    // Without properties the panels keep their old content. This test also covers UpdateCarValues,
    // which dereferences scp without one of its own.
    if (!room.scp) return;
    const StockCarProperties& p = *room.scp;
    carTitleLabel->text = p.carType + "  " + p.carID;
    ShowTextOf(levelLabel, TextId("garage.car.level"),
               {{"level", std::to_string(p.requiredLevel)}, {"fuel", p.fuelType}});
    const bool owned = room.shownOwned();
    // Has to be decided before the SetActive below. Going from one locked car to the next finds
    // the panel already active, so it does not fade in again.
    if (!owned && !carLockedParent->activeSelf()) FadeIn(carLockedParent);
    carLockedParent->SetActive(!owned);
    carDashboardParent->SetActive(owned);
    customizationButtonsParent->SetActive(owned);
    openMapsButton->SetIsEnabled(owned);
    selectCarButton->SetIsEnabled(owned);
    UpdateCarValues();
    // A locked car's dashboard is hidden, so its labels may keep the previous car's numbers.
    if (owned) UpdateStatistics();
    SetActiveArrows();
}

// Needs a non-null scp. Only one of the two price labels is rewritten; the other may hold an old
// price but its panel is hidden.
void CarsMenu::UpdateCarValues() {
    const StockCarProperties& p = *ctx.showroom.scp;
    const bool diamonds = p.diamondPrice;
    diamondPriceParent->SetActive(diamonds);
    cashPriceParent->SetActive(!diamonds);
    (diamonds ? diamondPriceLabel : priceLabel)->text = (diamonds ? "♦ " : "$ ") + WholeNumberText(p.price);
    // A price of 0 can still be bought; only a negative one switches the button off and is logged
    // with its content file.
    buyButton->SetIsEnabled(p.price >= 0);
    if (p.price < 0)
        LogError("content/CarPlexas/" + p.carID + "_Car.json: price " + std::to_string(p.price) +
                 " is below 0; the car is not for sale");
    UpdatePerformanceBars();
}

// Points TheManager::currentCarID at the shown car, owned or not, before asking for the values,
// which come back in TheManager's static fields. The stored "CurrentCarID" is not written here, so
// the two can differ while browsing.
void CarsMenu::UpdatePerformanceBars() {
    const std::string& id = ctx.showroom.currentCarID;
    TheManager::currentCarID = id;
    TheManager::GetNormalizedPerformanceValues(false);
    // A stored level out of range is held to it by the performance model, with a line naming the key.
    const float values[3] = {TheManager::normalizedTorque / 1.1f, TheManager::normalizedHandling / 1.1f,
                             TheManager::normalizedOffroad};
    // Torque and handling are divided by 1.1, so 0.55 fills half a bar and 1.1 all of it, while
    // off-road is full at 1. The lower limit keeps a sliver of 0.04 visible even for 0.
    for (int i = 0; i < 3; ++i) bars[i]->fillAmount = std::clamp(values[i], 0.04f, 1.0f);
    drivelineLabel->text =
        TheManager::currentDriveline + "   " + WholeNumberText(LoadStockCarProperties(id).weight) + " KG";
}

// Keys are the car ID followed by the statistic's name. The multiplier changes only what is
// displayed: with 0.5, a stored distance of 200 shows as 100.
void CarsMenu::UpdateStatistics() {
    const std::string& id = ctx.showroom.currentCarID;
    totalDriveLabel->text = WholeNumberText(Prefs::GetFloat(id + "TotalDrive") * ctx.state.mileMultiplier);
    topSpeedLabel->text = WholeNumberText(Prefs::GetFloat(id + "TopSpeed") * ctx.state.mileMultiplier);
    bestJumpLabel->text = WholeNumberText(Prefs::GetFloat(id + "BestJump"));
}

void CarsMenu::BuyCar() {
    if (!isOpen() || !ctx.showroom.scp) return;
    Showroom& room = ctx.showroom;
    // Keeps a car from being paid for twice.
    if (room.shownOwned()) return;
    const StockCarProperties* p = room.scp;
    // Copied because the callbacks may run after the showroom has moved on to another car; they
    // capture this ID and not p.
    const std::string id = p->carID;
    Purchase buy;
    buy.what = "car \"" + id + "\"";
    buy.currency = p->diamondPrice ? "Diamond" : "Cash";
    buy.price = p->price;
    ctx.state.currentPrice = p->price;
    // Ownership is stored as 1 under the bare car ID, with no suffix. The new car also becomes the
    // selected one.
    buy.store = [this, id] {
        Prefs::SetInt(id, 1);
        Prefs::SetString("CurrentCarID", id);
        WriteCarSetUpValues(LoadStockCarProperties(id));
    };
    // Puts the showroom's ID back on the bought car before the refresh, so that ownership and
    // statistics are looked up for it.
    buy.done = [this, id] {
        Showroom& room = ctx.showroom;
        room.currentCarID = id;
        TheManager::GetCurrentCarValues(true);
        UpdateShownCar();
        // Comes after UpdateShownCar, which has just filled these labels from the stored values; a
        // new car shows zeros whatever its keys hold.
        totalDriveLabel->text = topSpeedLabel->text = bestJumpLabel->text = "0";
        purchasedCarLabel->text = room.scp ? room.scp->carType + "  " + id : id;
        purchasedCarParent->SetActive(true);
        FadeIn(purchasedCarParent, 0.4f);
        // ClosePurchased is the counterpart; any new way of hiding the celebration must switch the
        // buttons on again too.
        ctx.routes.SetActiveAllButtons(false);
        if (ctx.state.effectAudioSource && ctx.state.carPurchasedClip)
            ctx.state.effectAudioSource->PlayOneShot(ctx.state.carPurchasedClip);
    };
    ctx.purchase.Offer(std::move(buy));
}

void CarsMenu::ClosePurchased() {
    purchasedCarParent->SetActive(false);
    ctx.routes.SetActiveAllButtons(true);
}

void CarsMenu::SelectCarButton() {
    Showroom& room = ctx.showroom;
    // UpdateShownCar already hides and disables the button for a locked car, so this catches calls
    // that come another way and keeps an unowned car out of "CurrentCarID".
    if (!room.shownOwned()) {
        LogError("garage: car \"" + room.currentCarID + "\" is not owned, so it cannot be selected");
        return;
    }
    Prefs::SetString("CurrentCarID", room.currentCarID);
    ctx.routes.OpenFirstMenu();
}

}  // namespace nl
