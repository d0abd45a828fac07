/*
 * Lets the player try a window colour and darkness on the shown car and buy both as one colour.
 * Open loads the stored glass into color and transparency; the swatches change the first, the
 * slider the second, and both end in Preview, which paints the two window materials, and
 * ShowInstall, which enables the buy button once changed is set. Confirming hands the price and
 * the steps store and done to the purchase flow. The edit handlers return at once unless the menu
 * is open.
 */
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
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// Smoke, bronze, blue, green, red and silver glass.
const std::array<Color, 6> TintMenu::kTints{{{0.04f, 0.04f, 0.05f, 1},
                                             {0.22f, 0.13f, 0.05f, 1},
                                             {0.04f, 0.1f, 0.26f, 1},
                                             {0.04f, 0.18f, 0.08f, 1},
                                             {0.28f, 0.04f, 0.05f, 1},
                                             {0.55f, 0.58f, 0.62f, 1}}};

// Reads the same key that a purchase writes, the car's id followed by CurrentWindowColor, so Open
// and Back see the glass last bought.
Color TintMenu::StoredWindowColor(const std::string& carID, const Color& stock) {
    return TheManager::StoredColor(carID + "CurrentWindowColor", stock);
}

// Text for a slider position, not for the alpha: 0.55 gives "% 55" although the glass then has
// alpha 0.5. A half goes to the even number, so 0.125 gives 12 and 0.375 gives 38. NaN and
// infinity count as 0, because converting them to int is undefined.
std::string TintMenu::PercentText(float sliderValue) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float v = std::isfinite(sliderValue) ? sliderValue : 0;
    return "% " + std::to_string(static_cast<int>(std::nearbyint(v * 100)));
}

void TintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "WindowTintParent", parent);
    SceneObject* bottom = Panel(s, "TintColors", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    Text(s, "TintTitle", bottom, "TINT  车窗膜", 22, {{0.5f, 0.5f}, {-310, 38}, {170, 30}}, kDim, 0, 1);
    for (size_t i = 0; i < kTints.size(); ++i) {
        const float x = -165 + static_cast<float>(i) * 74;
        // A thin frame, so the smoke glass still shows on the dark panel.
        Box(s, "SwatchFrame", bottom, {{0.5f, 0.5f}, {x, 38}, {64, 54}}, kDim, 0);
        // The lambda copies i, since a reference would outlive the loop variable.
        Button(
            s, "TintSwatch" + std::to_string(i), bottom, "", {{0.5f, 0.5f}, {x, 38}, {60, 50}},
            [this, i] { SelectSwatch(static_cast<int>(i)); }, kTints[i], 22, 1);
    }
    Text(s, "DarknessTitle", bottom, "DARKNESS  深浅", 22, {{0.5f, 0.5f}, {-310, -30}, {170, 30}}, kDim, 0,
         1);
    tintSlider = Slider(s, "TintSlider", bottom, {{0.5f, 0.5f}, {-40, -30}, {330, 16}}, 0,
                        [this](float v) { UpdateTransparencyValue(v); });
    transparencyPercentage =
        Text(s, "TransparencyPercentage", bottom, "", 20, {{0.5f, 0.5f}, {200, -30}, {90, 30}}, kText, -1, 1);
    installButton = Button(
        s, "TintInstallButton", bottom, "应用", {{0.5f, 0.5f}, {320, 10}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel =
        Text(s, "TintCost", bottom, "", 22, {{0.5f, 0.5f}, {320, -50}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> TintMenu::view() const {
    // From a little above, so the glass reads.
    return CameraView{{14, -130, 0},
                      Vec3{mg.startedCameraCenterPos.x, 1, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.3f, -6.8f}};
}

void TintMenu::Open() {
    // scp supplies the stock glass colour below, so the menu stays closed without it.
    if (!mg.showroom->shownOwned() || !mg.showroom->scp) return;
    const std::string id = mg.showroom->currentCarID;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", id);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    // The pickers start from the stored glass.
    color = StoredWindowColor(id, mg.showroom->scp->stockWindowColor);
    transparency = std::clamp(color.a, 0.0f, 1.0f);
    // Undoes the division by 1.1 that the slider applies: alpha 0.5 puts the slider at 0.55. An
    // alpha above 1 / 1.1, about 0.909, is held at the slider's end, and transparency itself keeps
    // the stored value until the slider moves.
    tintSlider->value = std::clamp(transparency * 1.1f, 0.0f, 1.0f);
    tintSlider->SetValue(tintSlider->value);  // the same value: only redraws bar and thumb
    transparencyPercentage->text = PercentText(tintSlider->value);
    // Cleared after the slider has been set, so that placing the controls does not count as an
    // edit and the install button starts disabled.
    changed = false;
    currentCustomizationPrice = TheManager::paintPrice(200);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    installTextLabel->text = "应用";
    ShowInstall();
}

void TintMenu::Back() {
    // Comes before the glass is set below, so that the stored window colour is what stays on the
    // materials.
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

// Takes the alpha from transparency and not from color, whose alpha is 1 after a swatch is picked;
// a swatch thus keeps the slider's setting. Either material may be null and is then skipped.
void TintMenu::Preview() {
    const Color glass{color.r, color.g, color.b, transparency};
    for (const auto& m : {TheManager::windowMat, TheManager::sideBackWindowMat})
        if (m) m->SetColor("_Color", glass);
}

void TintMenu::ShowInstall() { installButton->SetIsEnabled(changed); }

void TintMenu::SelectSwatch(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(kTints.size())) return;
    color = kTints[i];
    changed = true;
    Preview();
    ShowInstall();
}

// Takes two passes when the slider does not yet hold the value. A call with 1.4 makes v 1;
// SetValue moves the slider and reports 1 back here, and that second call finds them equal and
// does the work. The early return keeps the first call from doing it again.
void TintMenu::UpdateTransparencyValue(float sliderValue) {
    if (!isOpen()) return;
    const float v = std::isfinite(sliderValue) ? std::clamp(sliderValue, 0.0f, 1.0f) : 0.0f;
    if (tintSlider->value != v) {
        tintSlider->SetValue(v);  // reports the value back here
        return;
    }
    transparency = v / 1.1f;
    transparencyPercentage->text = PercentText(v);
    changed = true;
    Preview();
    ShowInstall();
}

void TintMenu::ConfirmationAskCustomization() {
    if (!isOpen() || !changed) return;
    const std::string id = mg.showroom->currentCarID;
    // The id and the glass are copied into store, so what is written is the colour shown when the
    // button was pressed.
    const Color glass{color.r, color.g, color.b, transparency};
    Purchase p;
    p.what = "\"WINDOW TINT\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [id, glass] { Prefs::SetColor(id + "CurrentWindowColor", glass); };
    p.done = [this] {
        if (mg.effectAudioSource && mg.paintClip) mg.effectAudioSource->PlayOneShot(mg.paintClip);
        // Cleared before ShowInstall, so the button goes off until the next edit.
        changed = false;
        mg.showroom->ApplyStoredLook();
        ShowInstall();
    };
    // Too little cash: nothing is charged and the preview stays on the car.
    mg.purchase->Offer(std::move(p));
}

}  // namespace nl
