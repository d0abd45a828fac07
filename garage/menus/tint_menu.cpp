#include "garage/menus/tint_menu.h"

#include <algorithm>
#include <cmath>

#include "car/car_records.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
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

// Reads the same key that a purchase writes, the car's id followed by CurrentWindowColor, so Open
// and Back see the glass last bought.
Color TintMenu::StoredWindowColor(const std::string& carID, const Color& stock) {
    return TheManager::StoredColor(carID + "CurrentWindowColor", stock);
}

void TintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "WindowTintParent", parent);
    // The colour setter takes the left of the strip, the darkness its bottom row, the install button
    // its right.
    SceneObject* bottom = BuildStrip(s, {"TintColors", nullptr, "TintInstallButton", "TintCost"},
                                     TextOf{"garage.install.apply"})
                              .strip;
    Text(s, "DarknessTitle", bottom, TextOf{"garage.tint.darkness"}, 18,
         {{0.5f, 0.5f}, {-145, -52}, {100, 30}}, kDim, 0, 3);
    tintSlider = Slider(s, "TintSlider", bottom, {{0.5f, 0.5f}, {30, -52}, {230, 18}}, 0,
                        [this](float v) { UpdateTransparencyValue(v); });
    transparencyPercentage =
        Text(s, "TransparencyPercentage", bottom, "", 20, {{0.5f, 0.5f}, {190, -52}, {64, 30}}, kText, -1, 3);
    root->SetActive(false);
}

std::optional<CameraView> TintMenu::view() const {
    // From a little above, so the glass reads.
    return ViewOverCar({14, -130, 0}, {0.6f, 0.3f, -6.8f}, 0.3f);
}

void TintMenu::Open() {
    if (!ctx.showroom.scp || !OpenOverOwnedCar()) return;
    const std::string id = ctx.showroom.currentCarID;
    MarkEditing("WindowTint");
    // The pickers start from the stored glass, the slider from its alpha.
    TuningColorSetter& tcs = ClearedSetter();
    tcs.paintingType = "windows";
    tcs.colorToSet = StoredWindowColor(id, ctx.showroom.scp->stockWindowColor);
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
    ShowPrice(TheManager::paintPrice(200));
    ShowTextOf(installTextLabel, "garage.install.apply");
    ShowInstall();
}

void TintMenu::Back() {
    ctx.showroom.ApplyStoredLook();
    // A car without a stored window colour keeps its glass as the material has it: put back what
    // the editor started from.
    if (ctx.showroom.scp && ctx.showroom.shownOwned()) {
        const Color glass = StoredWindowColor(ctx.showroom.currentCarID, ctx.showroom.scp->stockWindowColor);
        for (const auto& m : {TheManager::windowMat, TheManager::sideBackWindowMat})
            if (m) m->SetColor("_Color", glass);
    }
    ctx.routes.BackToVisual();
}

void TintMenu::ShowInstall() { installButton->SetIsEnabled(changed); }

void TintMenu::UpdateTransparencyValue(float sliderValue) {
    if (!isOpen()) return;
    const float v = std::isfinite(sliderValue) ? std::clamp(sliderValue, 0.0f, 1.0f) : 0.0f;
    if (tintSlider->value != v) {
        tintSlider->SetValue(v);  // reports the value back here
        return;
    }
    TuningColorSetter& tcs = setter();
    tcs.transparency = v / 1.1f;
    transparencyPercentage->text = TuningColorSetter::PercentText(v);
    changed = true;
    tcs.ApplyColor();  // the darkness shows while the slider moves
    ShowInstall();
}

void TintMenu::ConfirmationAskCustomization() {
    if (!isOpen() || !changed) return;
    const std::string id = ctx.showroom.currentCarID;
    const TuningColorSetter& tcs = setter();
    Color glass = tcs.color.ToColor();
    glass.a = tcs.transparency;
    // Applied: back to the visual menu, the glass as stored.
    OfferFinish("\"WINDOW TINT\" for car \"" + id + "\"",
                [id, glass] { Prefs::SetColor(id + "CurrentWindowColor", glass); });
}

}  // namespace nl
