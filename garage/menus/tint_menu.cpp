#include "garage/menus/tint_menu.h"

#include <algorithm>
#include <cmath>

#include "car/car_records.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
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

Color TintMenu::StoredWindowColor(const std::string& carID, const Color& stock) {
    return TheManager::StoredColor(carID + "CurrentWindowColor", stock);
}

void TintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "WindowTintParent", parent);
    // The colour setter takes the left of the strip, the darkness its bottom row, the install button
    // its right.
    SceneObject* bottom = Panel(s, "TintColors", root, {{0.5f, 0}, {0, 125}, {820, 200}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 200}}, kPanel, 0);
    Text(s, "DarknessTitle", bottom, "TINT  深浅", 18, {{0.5f, 0.5f}, {-145, -52}, {100, 30}}, kDim, 0, 3);
    tintSlider = Slider(s, "TintSlider", bottom, {{0.5f, 0.5f}, {30, -52}, {230, 18}}, 0,
                        [this](float v) { UpdateTransparencyValue(v); });
    transparencyPercentage =
        Text(s, "TransparencyPercentage", bottom, "", 20, {{0.5f, 0.5f}, {190, -52}, {64, 30}}, kText, -1, 3);
    installButton = Button(
        s, "TintInstallButton", bottom, "应用", {{0.5f, 0.5f}, {320, 20}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel =
        Text(s, "TintCost", bottom, "", 22, {{0.5f, 0.5f}, {320, -45}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> TintMenu::view() const {
    // From a little above, so the glass reads.
    return CameraView{{14, -130, 0},
                      Vec3{mg.startedCameraCenterPos.x, 0.3f, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.3f, -6.8f}};
}

void TintMenu::Open() {
    if (!mg.showroom->shownOwned() || !mg.showroom->scp) return;
    const std::string id = mg.showroom->currentCarID;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", id);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    mg.currentTuningType = "Visual";
    mg.currentCustomizationMenu = "WindowTint";
    // The pickers start from the stored glass, the slider from its alpha.
    TuningColorSetter& tcs = *mg.tuningColorSetter;
    tcs.HideAll();
    tcs.paintingType = "windows";
    tcs.colorToSet = StoredWindowColor(id, mg.showroom->scp->stockWindowColor);
    tcs.transparency = std::clamp(tcs.colorToSet.a, 0.0f, 1.0f);
    tintSlider->value = std::clamp(tcs.transparency * 1.1f, 0.0f, 1.0f);
    tintSlider->SetValue(tintSlider->value);  // the same value: only redraws bar and thumb
    transparencyPercentage->text = TuningColorSetter::PercentText(tintSlider->value);
    tcs.colorSetterParent->SetActive(true);
    tcs.SetThumpPositions();
    tcs.onPickerPress = [this] {
        changed = true;
        ShowInstall();
    };
    changed = false;
    currentCustomizationPrice = TheManager::paintPrice(200);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    installTextLabel->text = "应用";
    ShowInstall();
}

void TintMenu::Close() {
    if (isOpen()) mg.tuningColorSetter->HideAll();
    Menu::Close();
}

void TintMenu::Back() {
    mg.showroom->ApplyStoredLook();
    // A car without a stored window colour keeps its glass as the material has it: put back what
    // the editor started from.
    if (mg.showroom->scp && mg.showroom->shownOwned()) {
        const Color glass = StoredWindowColor(mg.showroom->currentCarID, mg.showroom->scp->stockWindowColor);
        for (const auto& m : {TheManager::windowMat, TheManager::sideBackWindowMat})
            if (m) m->SetColor("_Color", glass);
    }
    mg.SwitchTo(*mg.paintMenu);
}

void TintMenu::ShowInstall() { installButton->SetIsEnabled(changed); }

void TintMenu::UpdateTransparencyValue(float sliderValue) {
    if (!isOpen()) return;
    const float v = std::isfinite(sliderValue) ? std::clamp(sliderValue, 0.0f, 1.0f) : 0.0f;
    if (tintSlider->value != v) {
        tintSlider->SetValue(v);  // reports the value back here
        return;
    }
    TuningColorSetter& tcs = *mg.tuningColorSetter;
    tcs.transparency = v / 1.1f;
    transparencyPercentage->text = TuningColorSetter::PercentText(v);
    changed = true;
    tcs.ApplyColor();  // the darkness shows while the slider moves
    ShowInstall();
}

void TintMenu::ConfirmationAskCustomization() {
    if (!isOpen() || !changed) return;
    const std::string id = mg.showroom->currentCarID;
    const TuningColorSetter& tcs = *mg.tuningColorSetter;
    Color glass = tcs.color.ToColor();
    glass.a = tcs.transparency;
    Purchase p;
    p.what = "\"WINDOW TINT\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [id, glass] { Prefs::SetColor(id + "CurrentWindowColor", glass); };
    p.done = [this] {
        if (mg.effectAudioSource && mg.paintClip) mg.effectAudioSource->PlayOneShot(mg.paintClip);
        // Applied: back to the visual menu, the glass as stored.
        if (isOpen()) Back();
    };
    // Too little cash: nothing is charged and the preview stays on the car.
    mg.purchase->Offer(std::move(p));
}

}  // namespace nl
