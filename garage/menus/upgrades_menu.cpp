/*
 * Builds a list with one row per area and sells its next level on a press. The level itself is
 * kept only in Prefs, under the car ID joined to the area's suffix. Level reads it clamped, Price
 * turns it into cash and ShowArea redraws the row from both, so a row is stale until ShowArea runs
 * again. Build must come first, since the other methods use the widgets it stores in areas. Open
 * selects the car before it fills the rows, and Upgrade goes through check, charge, refresh and
 * effect in that order.
 */
#include "garage/menus/upgrades_menu.h"

#include <algorithm>
#include <limits>

#include "car/starting_car.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/menus/question_mark_button.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void UpgradesMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "UpgradeParent", parent);
    SceneObject* list = Panel(s, "UpgradeList", root, {{1, 0.5f}, {-300, -20}, {540, 540}});
    Box(s, "Back", list, {{0.5f, 0.5f}, {}, {540, 540}}, kPanel, 0);
    for (size_t i = 0; i < areas.size(); ++i) {
        Area& a = areas[i];
        // Rows step down by 88 from 225, so the sixth is centred at -215 and its track at -249,
        // still inside the panel's lower edge at -270.
        const float y = 225 - static_cast<float>(i) * 88;
        const std::string n = a.operation;
        Text(s, n + "Title", list, TextOf{a.title}, 24, {{0.5f, 0.5f}, {-95, y + 16}, {320, 30}}, kText, -1,
             1);
        a.levelLabel =
            Text(s, n + "Level", list, "0", 20, {{0.5f, 0.5f}, {-95, y - 14}, {320, 26}}, kDim, -1, 1);
        Box(s, n + "Track", list, {{0.5f, 0.5f}, {-95, y - 34}, {320, 8}}, kInactive, 1);
        a.fillCircle = Box(s, n + "Fill", list, {{0.5f, 0.5f}, {-95, y - 34}, {320, 8}}, kAccent, 2);
        a.fillCircle->fillType = UiFill::Horizontal;
        a.button = Button(
            s, n + "Button", list, "$", {{0.5f, 0.5f}, {170, y}, {180, 62}},
            [this, i] { Upgrade(static_cast<int>(i)); }, kAccent, 24, 1);
        a.priceLabel = LabelOf(a.button);
        // Shares the button's rectangle; ShowArea keeps just one of the two active.
        a.maxObject = Text(s, n + "Max", list, TextOf{"garage.upgrade.max"}, 26,
                           {{0.5f, 0.5f}, {170, y}, {180, 62}}, kAccent, 0, 1)
                          ->gameObject;
    }
    // As large as a row's button, so copying the button's anchor and offset is enough to cover it.
    upgradeEffectParent = Panel(s, "UpgradeEffectParent", list, {{0.5f, 0.5f}, {}, {180, 62}});
    upgradeEffectArrow = Panel(s, "UpgradeEffectArrow", upgradeEffectParent, {{0.5f, 0.5f}, {}, {180, 62}});
    Text(s, "Arrow", upgradeEffectArrow, "▲ +1", 30, {{0.5f, 0.5f}, {0, 0}, {180, 40}}, kText, 0, 6);
    // The tween moves the arrow inside its parent, which leaves the parent's own place free to be
    // set for each press.
    auto* rise = upgradeEffectArrow->AddComponent<TweenPosition>();
    rise->from = {0, 10, 0};
    rise->to = {0, 60, 0};
    rise->duration = 0.7f;
    rise->curve = "easeOutCubic";
    // Hooked up once here, as the same tween is replayed for each purchase; adding it per press
    // would pile up handlers.
    rise->onFinished.push_back([this] { DisableUpgradeVisual(); });
    upgradeEffectParent->SetActive(false);
    // The help bubble's button stands on the list's top right corner, above the engine row's price.
    QuestionMarkButton::Make(s, "UpgradeQuestionMark", list, {{0.5f, 0.5f}, {252, 292}, {36, 36}},
                             TextId("garage.help.upgrade"), ctx.state.questionParent,
                             ctx.state.questionLabel);
    root->SetActive(false);
}

std::optional<CameraView> UpgradesMenu::view() const {
    return CameraView{{0, -135, -10}, Vec3{-1, 0.8f, 0.1f}, Vec3{0, 0, ctx.state.cameraStartZ}};
}

int UpgradesMenu::Level(const Area& a) const {
    // Held to 0..max as the performance model holds it, so the menu sells what the car drives with.
    return Prefs::GetIntIn(TheManager::currentCarID + a.suffix, 0, a.maxLevel);
}

int UpgradesMenu::Price(const Area& a, int level, int carLevel) {
    if (level >= a.maxLevel) return 0;
    // The first factor is widened so that the whole product is computed in 64 bits, then capped at
    // the int limit. Engine at level 3 on a car of level 2: 500 x 4 x 2 = 4000. A negative car
    // level counts as 0 and makes the price 0.
    const long long p = static_cast<long long>(a.priceUnit) * (level + 1) * std::max(carLevel, 0);
    return static_cast<int>(std::min<long long>(p, std::numeric_limits<int>::max()));
}

void UpgradesMenu::ShowArea(Area& a) {
    const int level = Level(a);
    a.levelLabel->text = "LV " + std::to_string(level) + " / " + std::to_string(a.maxLevel);
    // Both sides are cast because integer division would give 0 at every level below the top;
    // level 5 of 20 fills 0.25.
    a.fillCircle->fillAmount = static_cast<float>(level) / static_cast<float>(a.maxLevel);
    const bool top = level >= a.maxLevel;
    a.maxObject->SetActive(top);
    a.button->gameObject->SetActive(!top);
    a.priceLabel->text = "$ " + WholeNumberText(Price(a, level, TheManager::currentCarLevel));
}

void UpgradesMenu::Open() {
    Showroom& room = ctx.showroom;
    // The menu works on the selected car: the shown one, which is owned (the button is only there then).
    if (!room.shownOwned()) return;
    Adverts::ShowInterstitial(advert::kGarageMenu);
    Adverts::ShowBanner();
    // The selection is stored and the car's values are read before the rows are drawn, because
    // ShowArea takes its keys and prices from TheManager's current car.
    Prefs::SetString("CurrentCarID", room.currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    TheManager::GetCurrentPerformanceValues();
    for (Area& a : areas) ShowArea(a);
}

bool UpgradesMenu::Upgrade(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(areas.size())) return false;
    Area& a = areas[i];
    // Must be built exactly as in Level, or the purchase would be written where the row never
    // reads it.
    const std::string key = TheManager::currentCarID + a.suffix;
    const int level = Level(a);
    // Past the top nothing is sold, also to a script that presses the hidden button's operation.
    if (level >= a.maxLevel) return false;
    const int price = Price(a, level, TheManager::currentCarLevel);
    currentCustomizationPrice = price;
    const int cash = Prefs::GetInt("Cash");
    // Cash equal to the price is enough.
    if (cash < price) {
        ctx.routes.OpenMessage(PurchaseFlow::NotEnoughText("Cash", price, cash));
        return false;
    }
    // The level is written by the callback handed to Charge. It captures key and level by
    // reference, so it may only run before Upgrade returns. When Charge refuses, the row and the
    // effect stay untouched.
    if (!PurchaseFlow::Charge("Cash", price, [&] { Prefs::SetInt(key, level + 1); })) return false;
    Log("garage: " + key + " raised to " + std::to_string(level + 1) + " for " + std::to_string(price) +
        " Cash");
    TheManager::GetCurrentPerformanceValues();
    // Reads the new level back from Prefs; going from 19 to 20 swaps the button for the top-level
    // text.
    ShowArea(a);
    UpgradePerformanceVisual(a.button->gameObject);
    ctx.routes.ShowCarPerformance();
    ctx.routes.UpdateMainLabels();
    return true;
}

void UpgradesMenu::UpgradePerformanceVisual(SceneObject* pos) {
    ctx.routes.PlayInstallClip(0.5f);
    if (ctx.state.clickAudioSource && ctx.state.upgradeClip)
        ctx.state.clickAudioSource->PlayOneShot(ctx.state.upgradeClip, 0.7f);
    // The sounds come before this check, so they play even without a button to rise from.
    if (!pos || !upgradeEffectParent) return;
    // Over the pressed button: the effect sits in the same list, at the button's place.
    auto* at = pos->GetComponent<UiRect>();
    auto* effect = upgradeEffectParent->GetComponent<UiRect>();
    if (at && effect) {
        effect->anchor = at->anchor;
        effect->offset = at->offset;
    }
    upgradeEffectParent->SetActive(true);
    FadeIn(upgradeEffectParent, 0.15f);
    if (auto* rise = upgradeEffectArrow->GetComponent<TweenPosition>()) {
        // Rewound first, so a second press within the 0.7 seconds starts the rise again from the
        // bottom.
        rise->ResetToBeginning();
        rise->PlayForward();
    }
}

void UpgradesMenu::DisableUpgradeVisual() {
    if (upgradeEffectParent) upgradeEffectParent->SetActive(false);
}

}  // namespace nl
