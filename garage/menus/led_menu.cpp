/*
 * Lets the player try a glow colour on the shown car and buy it. Open prepares the price and
 * lights the glow, SelectSwatch previews a colour on the LED material, and
 * ConfirmationAskCustomization hands the purchase flow one callback that stores the colour and one
 * that refreshes the menu. The field swatch ties these together: -1 means no colour is being
 * tried, and ShowInstall derives the state of the button, cost and badge from it. Nothing is
 * written to the car's LED prefs before the purchase stores it.
 */
#include "garage/menus/led_menu.h"

#include "car/car_records.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

const std::array<Color, 8> LedMenu::kLedColors{{{0.2f, 0.6f, 1, 1},
                                                {0.1f, 1, 0.9f, 1},
                                                {0.2f, 1, 0.3f, 1},
                                                {1, 0.95f, 0.2f, 1},
                                                {1, 0.45f, 0.1f, 1},
                                                {1, 0.15f, 0.2f, 1},
                                                {1, 0.25f, 0.85f, 1},
                                                {0.6f, 0.3f, 1, 1}}};

void LedMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "LedsParent", parent);
    SceneObject* bottom = Panel(s, "LedColors", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    Text(s, "LedTitle", bottom, "LEDS  底盘灯", 22, {{0.5f, 0.5f}, {-310, 5}, {170, 30}}, kDim, 0, 1);
    for (size_t i = 0; i < kLedColors.size(); ++i) {
        // Two rows of four: swatch 5 has column 1, so x = -165 + 111 = -54, and y = -28 in the
        // lower row.
        const float x = -165 + static_cast<float>(i % 4) * 111, y = i < 4 ? 38.0f : -28.0f;
        Button(
            s, "LedSwatch" + std::to_string(i), bottom, "", {{0.5f, 0.5f}, {x, y}, {96, 50}},
            [this, i] { SelectSwatch(static_cast<int>(i)); }, kLedColors[i], 22, 1);
    }
    // The badge takes the same place as the install button below, so ShowInstall must keep just
    // one of the two active.
    installedSprite = Panel(s, "LedInstalled", bottom, {{0.5f, 0.5f}, {320, 10}, {150, 70}});
    Box(s, "Back", installedSprite, {{0.5f, 0.5f}, {}, {150, 70}}, kInactive, 1);
    Text(s, "Label", installedSprite, "FITTED  已装", 22, {{0.5f, 0.5f}, {}, {150, 70}}, kText, 0, 2);
    installButton = Button(
        s, "LedInstallButton", bottom, "安装", {{0.5f, 0.5f}, {320, 10}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel =
        Text(s, "LedCost", bottom, "", 22, {{0.5f, 0.5f}, {320, -50}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> LedMenu::view() const {
    // Low and back a little, so the glow on the floor round the car is in view.
    return CameraView{{6, -130, 0},
                      Vec3{mg.startedCameraCenterPos.x, 1, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.0f, -7.0f}};
}

void LedMenu::Open() {
    // Returning before Menu::Open leaves the panel hidden, so isOpen stays false and the handlers
    // below do nothing.
    if (!mg.showroom->shownOwned()) return;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", mg.showroom->currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    swatch = -1;
    // Taken once per opening; the label and the purchase both read this field, so the price shown
    // is the price offered.
    currentCustomizationPrice = TheManager::paintPrice(500);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    installTextLabel->text = "安装";
    // The glow shows while choosing, in the fitted colour or the material's own.
    mg.showroom->UpdateCarLeds();
    // Comes after UpdateCarLeds, which switches the glow off on a car without fitted LEDs; in the
    // other order such a car would show no preview.
    if (CarKeeper* k = mg.showroom->carKeeper; k && k->ledProjector) k->ledProjector->SetActive(true);
    ShowInstall();
}

// Restoring the stored LEDs first drops any colour that was tried but not bought.
void LedMenu::Back() {
    mg.showroom->UpdateCarLeds();
    mg.SwitchTo(*mg.paintMenu);
}

// Three cases: no swatch on a car with LEDs shows the badge; no swatch on a car without them shows
// a disabled button with the price; a chosen swatch enables the button, even on a car that already
// has LEDs.
void LedMenu::ShowInstall() {
    const bool fitted = swatch < 0 && Prefs::GetInt(mg.showroom->currentCarID + "CarLedEnabled") == 1;
    installButton->gameObject->SetActive(!fitted);
    installButton->SetIsEnabled(swatch >= 0);
    customizationCostLabel->gameObject->SetActive(!fitted);
    installedSprite->SetActive(fitted);
}

void LedMenu::SelectSwatch(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kLedColors.size())) return;
    swatch = i;
    // Changes only the colour of the LED material, so UpdateCarLeds can bring the stored look
    // back.
    if (TheManager::carLedMat) TheManager::carLedMat->SetColor("_Color", kLedColors[i]);
    ShowInstall();
}

void LedMenu::ConfirmationAskCustomization() {
    if (!isOpen() || swatch < 0) return;
    const std::string id = mg.showroom->currentCarID;
    const Color c = kLedColors[swatch];
    Purchase p;
    p.what = "\"LEDS\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    // The id and colour are captured by value, so the purchase stores what was chosen when it was
    // offered, whatever the menu shows later.
    p.store = [id, c] {
        Prefs::SetColor(id + "CurrentCarLedColor", c);
        Prefs::SetInt(id + "CarLedEnabled", 1);
    };
    p.done = [this] {
        if (mg.effectAudioSource && mg.upgradeClip) mg.effectAudioSource->PlayOneShot(mg.upgradeClip, 0.7f);
        // Must be cleared before ShowInstall, which shows the badge only without a chosen swatch
        // and with the enabled flag that store has written.
        swatch = -1;
        mg.showroom->UpdateCarLeds();
        ShowInstall();
    };
    // Too little cash: nothing is charged and the preview stays on the car.
    mg.purchase->Offer(std::move(p));
}

}  // namespace nl
