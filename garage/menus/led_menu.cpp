/*
 * Lets the player try a glow colour under the shown car and buy it. Open points the colour setter
 * at the shared glow material, a press on its picker sets chosen, and only then can the install
 * button make its offer. The prefs are written by the callback given to that offer, so Back merely
 * has the showroom update the LEDs.
 */
#include "garage/menus/led_menu.h"

#include "car/car_records.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void LedMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "LedsParent", parent);
    installedSprite = BuildStrip(s, {"LedColors", "LedInstalled", "LedInstallButton", "LedCost"},
                                 TextOf{"garage.install.install"})
                          .fitted;
    root->SetActive(false);
}

std::optional<CameraView> LedMenu::view() const {
    // Back a little and looking down on the floor round the car, where the glow is, above the panel.
    return ViewOverCar({14, -130, 0}, {0.6f, 0.0f, -7.0f}, 0.55f);
}

void LedMenu::Open() {
    if (!OpenOverOwnedCar()) return;
    chosen = false;
    MarkEditing("Leds");
    ShowPrice(TheManager::paintPrice(500));
    ShowTextOf(installTextLabel, "garage.install.install");
    // The glow shows while choosing, in the fitted colour or the material's own.
    ctx.showroom.UpdateCarLeds();
    // Comes after UpdateCarLeds, which goes by the stored state, so that a car without LEDs also
    // shows a glow to judge the colour by.
    if (CarKeeper* k = ctx.showroom.carKeeper; k && k->ledProjector) k->ledProjector->SetActive(true);
    TuningColorSetter& tcs = ClearedSetter();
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

void LedMenu::Back() {
    ctx.showroom.UpdateCarLeds();
    ctx.routes.BackToVisual();
}

void LedMenu::ShowInstall() {
    // LEDs stored and nothing picked shows the marker alone; no LEDs and nothing picked shows the
    // price with a disabled button; a pick enables the button in both cases.
    const bool fitted = !chosen && Prefs::GetInt(ctx.showroom.currentCarID + "CarLedEnabled") == 1;
    installButton->gameObject->SetActive(!fitted);
    installButton->SetIsEnabled(chosen);
    customizationCostLabel->gameObject->SetActive(!fitted);
    installedSprite->SetActive(fitted);
}

void LedMenu::ConfirmationAskCustomization() {
    if (!isOpen() || !chosen) return;
    const std::string id = ctx.showroom.currentCarID;
    const Color c = setter().color.ToColor();
    // The car's ID and the colour are captured by value, so what gets stored is what was offered,
    // even if the picker moves afterwards.
    OfferFinish("\"LEDS\" for car \"" + id + "\"", [id, c] {
        Prefs::SetColor(id + "CurrentCarLedColor", c);
        Prefs::SetInt(id + "CarLedEnabled", 1);
    });
}

void LedMenu::Bought() {
    ctx.routes.PlayInstallClip(0.7f);
    // Fitted: back to the visual menu, the glow as stored.
    if (isOpen()) Back();
}

}  // namespace nl
