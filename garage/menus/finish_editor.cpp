/*
 * Holds what the finish menus share: the bottom strip, opening over an owned car, the price and
 * the purchase. A price set through ShowPrice is what OfferFinish later charges, and a completed
 * purchase plays the paint sound and steps back. The colour setter lives in the shared state and
 * is hidden on closing.
 */
#include "garage/menus/finish_editor.h"

#include "engine/audio/audio_source.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/menus/purchase_flow.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// Needs root to exist. Each call replaces the install button and cost label members, so they refer
// to the last strip built. With no fitted name, out.fitted is left as Strip initialises it;
// otherwise the badge occupies the install button's place.
FinishEditor::Strip FinishEditor::BuildStrip(Scene& s, const StripNames& names,
                                             garage_ui::TextOf installText) {
    Strip out;
    out.strip = Panel(s, names.strip, root, {{0.5f, 0}, {0, 125}, {820, 200}});
    Box(s, "Back", out.strip, {{0.5f, 0.5f}, {}, {820, 200}}, kPanel, 0);
    if (names.fitted) {
        out.fitted = Panel(s, names.fitted, out.strip, {{0.5f, 0.5f}, {320, 20}, {150, 70}});
        Box(s, "Back", out.fitted, {{0.5f, 0.5f}, {}, {150, 70}}, kInactive, 1);
        Text(s, "Label", out.fitted, TextOf{"garage.fitted"}, 22, {{0.5f, 0.5f}, {}, {150, 70}}, kText, 0, 2);
    }
    installButton = Button(
        s, names.install, out.strip, installText, {{0.5f, 0.5f}, {320, 20}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel =
        Text(s, names.cost, out.strip, "", 22, {{0.5f, 0.5f}, {320, -45}, {200, 30}}, kText, 0, 1);
    return out;
}

// False means that nothing was opened or stored, so the caller should stop there.
bool FinishEditor::OpenOverOwnedCar() {
    if (!ctx.showroom.shownOwned()) return false;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", ctx.showroom.currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    return true;
}

void FinishEditor::MarkEditing(const std::string& customizationMenu) {
    ctx.state.currentTuningType = "Visual";
    ctx.state.currentCustomizationMenu = customizationMenu;
}

// The shared state must already hold a setter, as the pointer is dereferenced unconditionally.
TuningColorSetter& FinishEditor::setter() const { return *ctx.state.tuningColorSetter; }

TuningColorSetter& FinishEditor::ClearedSetter() {
    setter().HideAll();
    return setter();
}

void FinishEditor::Close() {
    // The setter is shared, so closing a menu that is not open must not hide it from another.
    if (isOpen()) setter().HideAll();
    Menu::Close();
}

void FinishEditor::ShowPrice(int price) {
    currentCustomizationPrice = price;
    customizationCostLabel->text = "$ " + WholeNumberText(price);
}

CameraView FinishEditor::ViewOverCar(Vec3 centerRotation, Vec3 cameraLocal, float centerHeight) const {
    const Vec3 c = ctx.state.startedCameraCenterPos;
    return CameraView{centerRotation, Vec3{c.x, centerHeight, c.z}, cameraLocal};
}

void FinishEditor::OfferFinish(const std::string& what, std::function<void()> store) {
    Purchase p;
    p.what = what;
    // Fixed when the offer is made; a later ShowPrice does not alter it.
    p.price = currentCustomizationPrice;
    p.store = std::move(store);
    p.done = [this] { Bought(); };
    ctx.purchase.Offer(std::move(p));
}

void FinishEditor::PlayPaintSound() const {
    if (ctx.state.effectAudioSource && ctx.state.paintClip)
        ctx.state.effectAudioSource->PlayOneShot(ctx.state.paintClip);
}

void FinishEditor::Bought() {
    PlayPaintSound();
    // If the menu has closed by the time the purchase completes, stepping back would take the
    // player out of a different menu.
    if (isOpen()) Back();
}

}  // namespace nl
