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
#include "garage/menus/tuning_color_setter.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void LedMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "LedsParent", parent);
    // The colour setter takes the left of the strip; the install button sits on its right.
    SceneObject* bottom = Panel(s, "LedColors", root, {{0.5f, 0}, {0, 125}, {820, 200}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 200}}, kPanel, 0);
    installedSprite = Panel(s, "LedInstalled", bottom, {{0.5f, 0.5f}, {320, 20}, {150, 70}});
    Box(s, "Back", installedSprite, {{0.5f, 0.5f}, {}, {150, 70}}, kInactive, 1);
    Text(s, "Label", installedSprite, "FITTED  已装", 22, {{0.5f, 0.5f}, {}, {150, 70}}, kText, 0, 2);
    installButton = Button(
        s, "LedInstallButton", bottom, "安装", {{0.5f, 0.5f}, {320, 20}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel =
        Text(s, "LedCost", bottom, "", 22, {{0.5f, 0.5f}, {320, -45}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> LedMenu::view() const {
    // Back a little and looking down on the floor round the car, where the glow is, above the panel.
    return CameraView{{14, -130, 0},
                      Vec3{mg.startedCameraCenterPos.x, 0.55f, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.0f, -7.0f}};
}

void LedMenu::Open() {
    if (!mg.showroom->shownOwned()) return;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", mg.showroom->currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    chosen = false;
    mg.currentTuningType = "Visual";
    mg.currentCustomizationMenu = "Leds";
    currentCustomizationPrice = TheManager::paintPrice(500);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    installTextLabel->text = "安装";
    // The glow shows while choosing, in the fitted colour or the material's own.
    mg.showroom->UpdateCarLeds();
    if (CarKeeper* k = mg.showroom->carKeeper; k && k->ledProjector) k->ledProjector->SetActive(true);
    TuningColorSetter& tcs = *mg.tuningColorSetter;
    tcs.HideAll();
    tcs.paintingType = "carLed";
    tcs.materialToSet = TheManager::carLedMat;
    tcs.colorToSet = TheManager::carLedMat ? TheManager::carLedMat->GetColor("_Color") : Color::White();
    tcs.colorSetterParent->SetActive(true);
    tcs.SetThumpPositions();
    tcs.onPickerPress = [this] {
        chosen = true;
        ShowInstall();
    };
    ShowInstall();
}

void LedMenu::Close() {
    if (isOpen()) mg.tuningColorSetter->HideAll();
    Menu::Close();
}

void LedMenu::Back() {
    mg.showroom->UpdateCarLeds();
    mg.SwitchTo(*mg.paintMenu);
}

void LedMenu::ShowInstall() {
    const bool fitted = !chosen && Prefs::GetInt(mg.showroom->currentCarID + "CarLedEnabled") == 1;
    installButton->gameObject->SetActive(!fitted);
    installButton->SetIsEnabled(chosen);
    customizationCostLabel->gameObject->SetActive(!fitted);
    installedSprite->SetActive(fitted);
}

void LedMenu::ConfirmationAskCustomization() {
    if (!isOpen() || !chosen) return;
    const std::string id = mg.showroom->currentCarID;
    const Color c = mg.tuningColorSetter->color.ToColor();
    Purchase p;
    p.what = "\"LEDS\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [id, c] {
        Prefs::SetColor(id + "CurrentCarLedColor", c);
        Prefs::SetInt(id + "CarLedEnabled", 1);
    };
    p.done = [this] {
        mg.PlayInstallClip(0.7f);
        // Fitted: back to the visual menu, the glow as stored.
        if (isOpen()) Back();
    };
    // Too little cash: nothing is charged and the preview stays on the car.
    mg.purchase->Offer(std::move(p));
}

}  // namespace nl
