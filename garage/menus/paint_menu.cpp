/*
 * Lets the player try a colour and finish on parts of the shown car and buy the result. The choice
 * is held in area, metal and swatch; each Select method changes it, ShowChoice brings name, price
 * and buttons in line with it, and Preview writes it to the shared materials without storing
 * anything. Only the store callback handed to the purchase flow writes the look to Prefs.
 * ApplyStoredLook is the way back from a preview, so it runs on every way out of an unpaid choice
 * shown here: another area, the back step, a refused offer.
 */
#include "garage/menus/paint_menu.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// The order is the layout: Build puts the first six in the upper row and the other six in the
// lower one, and swatch is an index into this array.
const std::array<Color, 12> PaintMenu::kSwatches{{{0.85f, 0.1f, 0.08f, 1},
                                                  {0.95f, 0.45f, 0.05f, 1},
                                                  {0.95f, 0.8f, 0.1f, 1},
                                                  {0.35f, 0.75f, 0.15f, 1},
                                                  {0.05f, 0.45f, 0.3f, 1},
                                                  {0.1f, 0.6f, 0.85f, 1},
                                                  {0.1f, 0.2f, 0.65f, 1},
                                                  {0.45f, 0.15f, 0.7f, 1},
                                                  {0.9f, 0.35f, 0.6f, 1},
                                                  {0.95f, 0.95f, 0.96f, 1},
                                                  {0.45f, 0.47f, 0.5f, 1},
                                                  {0.06f, 0.06f, 0.07f, 1}}};

namespace {
// The materials are shared statics, so a change to one shows on the car at once. Any key not named
// here ends at the caliper material, so a new area needs its own line above the last return.
std::shared_ptr<Material> MaterialOf(const std::string& key) {
    if (key == "Body") return TheManager::carMainMaterial;
    if (key == "Hood") return TheManager::hoodMat;
    if (key == "Roof") return TheManager::roofMat;
    if (key == "Spoiler") return TheManager::spoilerMat;
    if (key == "Rim") return TheManager::rimMat;
    return TheManager::caliperMat;
}
}  // namespace

// Makes the widgets once and leaves the panel hidden. The buttons capture their index by value, as
// the loop variable is gone by the time they are pressed.
void PaintMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "VisualParent", parent);
    SceneObject* left = Panel(s, "PaintAreas", root, {{0, 0.5f}, {150, -20}, {260, 480}});
    Box(s, "Back", left, {{0.5f, 0.5f}, {}, {260, 480}}, kPanel, 0);
    for (size_t i = 0; i < areas.size(); ++i)
        areas[i].button = Button(s, std::string("Paint") + areas[i].key + "Button", left, areas[i].title,
                                 {{0.5f, 0.5f}, {0, 200 - static_cast<float>(i) * 66}, {220, 56}},
                                 [this, i] { SelectArea(static_cast<int>(i)); }, kInactive, 22, 1);
    // Takes the seventh slot of the column: the six areas step down by 66 from 200 to -130, and
    // this one sits at 200 - 396 = -196.
    Button(s, "StanceButton", left, "STANCE  姿态", {{0.5f, 0.5f}, {0, 200 - 6 * 66.0f}, {220, 56}},
           [this] { mg.CallOperation("OpenTuningStance"); }, kButton, 22, 1);
    // The wheels and the body parts have editors of their own, one step from here.
    SceneObject* more = Panel(s, "WheelsAndParts", root, {{1, 0.5f}, {-130, 60}, {230, 160}});
    Box(s, "Back", more, {{0.5f, 0.5f}, {}, {230, 160}}, kPanel, 0);
    Button(s, "OpenRimsButton", more, "WHEELS  车轮", {{0.5f, 0.5f}, {0, 38}, {200, 60}},
           [this] { mg.CallOperation("OpenRims"); }, kButton, 22, 1);
    Button(s, "OpenPartsButton", more, "PARTS  零件", {{0.5f, 0.5f}, {0, -38}, {200, 60}},
           [this] { mg.CallOperation("OpenParts"); }, kButton, 22, 1);
    SceneObject* bottom = Panel(s, "PaintSwatches", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    paintButton = Button(s, "PaintFinishButton", bottom, "PAINT  油漆", {{0.5f, 0.5f}, {-310, 38}, {170, 50}},
                         [this] { SelectFinish(false); }, kActive, 22, 1);
    metalButton = Button(s, "MetalFinishButton", bottom, "METAL  金属", {{0.5f, 0.5f}, {-310, -28}, {170, 50}},
                         [this] { SelectFinish(true); }, kInactive, 22, 1);
    for (size_t i = 0; i < kSwatches.size(); ++i) {
        // Six columns 74 apart, two rows: swatch 0 is at (-165, 38), swatch 5 at (205, 38), and
        // swatch 6 starts the lower row at (-165, -28).
        const float x = -165 + static_cast<float>(i % 6) * 74, y = i < 6 ? 38.0f : -28.0f;
        Button(s, "Swatch" + std::to_string(i), bottom, "", {{0.5f, 0.5f}, {x, y}, {60, 50}},
               [this, i] { SelectSwatch(static_cast<int>(i)); }, kSwatches[i], 22, 1);
    }
    installButton = Button(s, "InstallButton", bottom, "上漆", {{0.5f, 0.5f}, {320, 10}, {150, 70}},
                           [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installTextLabel = LabelOf(installButton);
    customizationCostLabel = Text(s, "CustomizationCost", bottom, "", 22, {{0.5f, 0.5f}, {320, -50}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> PaintMenu::view() const {
    return CameraView{{5, -140, 0}, Vec3{mg.startedCameraCenterPos.x, 1, mg.startedCameraCenterPos.z},
                      Vec3{0.6f, 0.2f, -5.2f}};
}

// Only an owned car can be painted; for another one this returns before the panel, the state or
// the camera change.
void PaintMenu::Open() {
    if (!mg.showroom->shownOwned()) return;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", mg.showroom->currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    // Starts each visit at the full body with no colour chosen, so a choice left from the last
    // visit can't be bought by mistake.
    SelectArea(0);
}

// The stored look goes back first, so an unpaid preview doesn't follow the car into the car menu.
void PaintMenu::Back() {
    mg.showroom->ApplyStoredLook();
    mg.SwitchTo(*mg.carsMenu);
}

// Metal doubles the base before paintPrice sees it: the full body passes 500 for paint and 1000
// for metal, the hood 100 and 200.
int PaintMenu::Price() const {
    const int base = areas[area].paintBase * (metal ? 2 : 1);
    return TheManager::paintPrice(base);
}

// Derives everything shown from area, metal and swatch, so call it after each change to one of
// them. It also sets the name and price that ConfirmationAskCustomization offers.
void PaintMenu::ShowChoice() {
    for (size_t i = 0; i < areas.size(); ++i)
        areas[i].button->SetDefaultColor(static_cast<int>(i) == area ? kActive : kInactive);
    paintButton->SetDefaultColor(metal ? kInactive : kActive);
    metalButton->SetDefaultColor(metal ? kActive : kInactive);
    currentCustomizationName = std::string(areas[area].name) + (metal ? " METAL" : " PAINT");
    currentCustomizationPrice = Price();
    installTextLabel->text = metal ? "镀层" : "上漆";
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    // Without a colour there is nothing to sell: the price shows, but the button stays disabled.
    installButton->SetIsEnabled(swatch >= 0);
}

void PaintMenu::SelectArea(int i) {
    if (i < 0 || i >= static_cast<int>(areas.size())) return;
    // Leaving an area unpaid puts its stored look back.
    mg.showroom->ApplyStoredLook();
    area = i;
    swatch = -1;
    // The finish starts as the one stored for this car and area. Stored values are 0.9 for metal
    // and 0 for paint, so 0.5 separates them, and a value of 0 reads as paint.
    metal = Prefs::GetFloat(mg.showroom->currentCarID + "Current" + areas[i].key + "Metallic") > 0.5f;
    ShowChoice();
}

// A finish can be picked before a colour; then only the price and the labels change, as Preview
// returns while swatch is -1.
void PaintMenu::SelectFinish(bool metalFinish) {
    metal = metalFinish;
    ShowChoice();
    Preview();
}

void PaintMenu::SelectSwatch(int i) {
    if (i < 0 || i >= static_cast<int>(kSwatches.size())) return;
    swatch = i;
    ShowChoice();
    Preview();
}

// Preview and the store callback both work from this list, so what is painted on the car is also
// what gets saved. The full body gives four keys, every other area just its own.
std::vector<std::string> PaintMenu::KeysOf(int i) const {
    if (std::string(areas[i].key) == "Body") return {"Body", "Hood", "Roof", "Spoiler"};
    return {areas[i].key};
}

void PaintMenu::Preview() {
    if (swatch < 0) return;
    for (const std::string& key : KeysOf(area))
        if (auto m = MaterialOf(key)) {
            m->SetColor("_Color", kSwatches[swatch]);
            // The multiplier applies to the material only; the store callback saves the plain
            // softness, 0.97 or 0.85.
            m->SetFloat("_Glossiness", Softness(metal) * TheManager::softnessMultiplier);
            m->SetFloat("_Metallic", Metallic(metal));
        }
}

void PaintMenu::ConfirmationAskCustomization() {
    if (!isOpen() || swatch < 0) return;
    // The choice is copied here because the store callback runs later, when the player confirms.
    // It must save what was offered and priced, not what the menu holds by then.
    const std::string id = mg.showroom->currentCarID;
    const std::vector<std::string> keys = KeysOf(area);
    const Color c = kSwatches[swatch];
    const bool metalFinish = metal;
    Purchase p;
    p.what = "\"" + currentCustomizationName + "\" for car \"" + id + "\"";
    p.price = currentCustomizationPrice;
    p.store = [id, keys, c, metalFinish] {
        for (const std::string& part : keys) {
            const std::string key = id + "Current" + part;
            Prefs::SetColor(key + "Color", c);
            Prefs::SetFloat(key + "Softness", Softness(metalFinish));
            Prefs::SetFloat(key + "Metallic", Metallic(metalFinish));
        }
    };
    // Runs only after the charge went through. The look is applied again from what was stored, and
    // clearing swatch before ShowChoice disables the install button, so a second press can't buy
    // the same paint again.
    p.done = [this] {
        if (mg.effectAudioSource && mg.paintClip) mg.effectAudioSource->PlayOneShot(mg.paintClip);
        swatch = -1;
        mg.showroom->ApplyStoredLook();
        ShowChoice();
    };
    // A refused purchase shows the stored look again.
    if (!mg.purchase->Offer(std::move(p))) mg.showroom->ApplyStoredLook();
}

}  // namespace nl
