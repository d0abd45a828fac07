/*
 * Lets the player preview a camber and ride height on an owned car and buy the pair for one price.
 * Both sliders feed SetSliders, which turns their positions into camberValue and heightValue, puts
 * these on the car through TheManager and redraws the readouts. The preview is not stored until
 * the purchase runs its store callback. Back therefore reapplies whatever Prefs holds, which
 * discards an unbought preview and shows a bought one. Open has to come first, as it sets the
 * price and the starting positions.
 */
#include "garage/menus/stance_menu.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void StanceMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "TuningStanceParent", parent);
    SceneObject* box = Panel(s, "StancePanel", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", box, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    Text(s, "CamberTitle", box, TextOf{"garage.stance.camber"}, 22, {{0.5f, 0.5f}, {-300, 35}, {180, 30}},
         kDim, -1, 1);
    Text(s, "HeightTitle", box, TextOf{"garage.stance.height"}, 22, {{0.5f, 0.5f}, {-300, -30}, {180, 30}},
         kDim, -1, 1);
    // Each slider passes on the other one's current position, so moving one leaves the other as it
    // is. The callback reads heightSlider when it runs, so it must not be triggered before the
    // next statement has created that slider.
    camberSlider = Slider(s, "CamberSlider", box, {{0.5f, 0.5f}, {-20, 35}, {360, 16}}, 0,
                          [this](float v) { SetSliders(v, heightSlider->value); });
    heightSlider = Slider(s, "HeightSlider", box, {{0.5f, 0.5f}, {-20, -30}, {360, 16}}, 0,
                          [this](float v) { SetSliders(camberSlider->value, v); });
    camberPercentage =
        Text(s, "CamberPercentage", box, "", 20, {{0.5f, 0.5f}, {208, 35}, {64, 30}}, kText, -1, 3);
    heightPercentage =
        Text(s, "HeightPercentage", box, "", 20, {{0.5f, 0.5f}, {208, -30}, {64, 30}}, kText, -1, 3);
    installButton = Button(
        s, "StanceInstallButton", box, TextOf{"garage.install.install"}, {{0.5f, 0.5f}, {320, 10}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    customizationCostLabel =
        Text(s, "StanceCost", box, "", 22, {{0.5f, 0.5f}, {320, -50}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> StanceMenu::view() const {
    // Side on and level with the wheels, so they stand above the panel at the bottom while they move.
    return CameraView{{4, 118, 0},
                      Vec3{ctx.state.startedCameraCenterPos.x, 0.25f, ctx.state.startedCameraCenterPos.z},
                      Vec3{0, 0.2f, -5.6f}};
}

void StanceMenu::Open() {
    // A car that is not owned leaves the menu closed and nothing changed.
    if (!ctx.showroom.shownOwned()) return;
    const std::string id = ctx.showroom.currentCarID;
    // The shown car becomes the current one before GetCurrentCarValues runs, because that call is
    // not given an ID.
    Prefs::SetString("CurrentCarID", id);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    if (TheManager::carController) TheManager::carController->steerInput = 0;
    // The sliders start from the stored stance.
    const float camber = Prefs::GetFloat(id + "CurrentCamberValue");
    const float height = Prefs::GetFloat(id + "CurrentSuspensionHeightValue");
    // The inverse of CamberOf: a stored 7.5 with multiplier 15 puts the slider at 0.5.
    const float c01 = std::isfinite(camber) ? std::clamp(camber / camberMultiplier, 0.0f, 1.0f) : 0.0f;
    // The inverse of HeightOf: a stored 0.12 gives (0.12 - 0.02) * 5 = 0.5. A stored 0 would give
    // -0.1 and stops at 0.
    const float h01 = std::isfinite(height) ? std::clamp((height - 0.02f) * 5, 0.0f, 1.0f) : 0.0f;
    camberSlider->value = c01;
    heightSlider->value = h01;
    currentCustomizationPrice = TheManager::partPrice(300);
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    // This also puts the stance on the car, limited to the slider range: a stored height of 0.3 is
    // previewed as 0.22.
    SetSliders(c01, h01);
}

void StanceMenu::ShowValues() {
    for (UiSlider* sl : {camberSlider, heightSlider})
        if (auto* fill = sl->foreground->GetComponent<UiSprite>()) fill->fillAmount = sl->value;
    // lround takes halves away from zero, so a position of 0.125 reads "13%".
    camberPercentage->text = std::to_string(static_cast<int>(std::lround(camberSlider->value * 100))) + "%";
    heightPercentage->text = std::to_string(static_cast<int>(std::lround(heightSlider->value * 100))) + "%";
}

// The one place where the preview changes. Sliders at 0.5 and 0.5 give a camber of 7.5 and a
// height of 0.12; non-finite input counts as 0, since std::clamp would let NaN through to the
// suspension.
void StanceMenu::SetSliders(float camber01, float height01) {
    camber01 = std::isfinite(camber01) ? std::clamp(camber01, 0.0f, 1.0f) : 0.0f;
    height01 = std::isfinite(height01) ? std::clamp(height01, 0.0f, 1.0f) : 0.0f;
    // The fields are written directly because SetValue would report back into this method.
    // ShowValues reads them, so it comes last.
    camberSlider->value = camber01;
    heightSlider->value = height01;
    camberValue = CamberOf(camber01, camberMultiplier);
    heightValue = HeightOf(height01);
    TheManager::SetSuspension(camberValue, heightValue);
    ShowValues();
}

void StanceMenu::Back() {
    const std::string id = ctx.showroom.currentCarID;
    // The stored numbers go to the car without the sliders' limits, so a stance outside their
    // range returns exactly as stored.
    TheManager::SetSuspension(Prefs::GetFloat(id + "CurrentCamberValue"),
                              Prefs::GetFloat(id + "CurrentSuspensionHeightValue"));
    if (TheManager::carController) TheManager::carController->steerInput = 0;
    ctx.routes.BackToVisual();
}

void StanceMenu::ConfirmationAskCustomization() {
    if (!isOpen()) return;
    const std::string id = ctx.showroom.currentCarID;
    // Copies of the previewed values go into the store callback, so moving a slider after the
    // offer is made does not change what is bought.
    const float camber = camberValue, height = heightValue;
    Purchase p;
    p.what = "\"TUNING STANCE\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [id, camber, height] {
        Prefs::SetFloat(id + "CurrentCamberValue", camber);
        Prefs::SetFloat(id + "CurrentSuspensionHeightValue", height);
    };
    // Back reads the stance from Prefs, so store must have run before this. The menu may have been
    // closed by then, hence the isOpen test.
    p.done = [this] {
        ctx.routes.PlayInstallClip(0.7f);
        // Bought: back to the visual menu, the car on its new stance.
        if (isOpen()) Back();
    };
    ctx.purchase.Offer(std::move(p));
}

}  // namespace nl
