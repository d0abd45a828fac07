/*
 * Lets the player try rims and tyre sizes on the shown car and buy the combination. Open hides the
 * car's own wheels and puts copies of the rims and tyres on the wheel mounts; the selector and the
 * size buttons then switch which copies are visible and how the rims are scaled, and ShowChoice
 * refreshes the price and the buttons. Buying goes through ctx.purchase, whose store callback
 * writes two Prefs keys of the car. Close destroys the copies and fits the stored wheels again.
 */
#include "garage/menus/rims_menu.h"

#include <algorithm>
#include <cstdio>

#include "car/car_looks.h"
#include "car/car_records.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/cars_menu.h"
#include "garage/menus/item_selector.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

namespace {

// The index is the size level, and the IDs fall as it rises: level 0 is "070", level 3 is "040",
// level 6 is "010". The order sets what the plus and minus buttons step through.
constexpr std::array<const char*, RimsMenu::kRimSizeLevels> kTireSizeByLevel{"070", "060", "050", "040",
                                                                             "030", "020", "010"};

// The preview copies are named apart from the fitted "Rim" and "Tire", which the car's own fitting
// replaces by name.
constexpr const char* kPreviewRim = "PreviewRim";
constexpr const char* kPreviewTire = "PreviewTire";

void Remove(std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        if (!o) continue;
        o->SetActive(false);
        o->scene().Destroy(o);
    }
    objects.clear();
}

}  // namespace

RimsMenu::RimsMenu(GarageContext& ctx)
    : Menu(ctx, "Visual", TextId("garage.title.customise")), selector(std::make_unique<ItemSelector>()) {}
RimsMenu::~RimsMenu() = default;

// A level out of range gives "040", which is level 3, the same level getRimSizeLevel returns for
// an unknown ID, so the two fallbacks agree.
std::string RimsMenu::getTireSizeID(int level) {
    if (level < 0 || level >= kRimSizeLevels) return "040";
    return kTireSizeByLevel[level];
}

int RimsMenu::getRimSizeLevel(const std::string& tireSizeID) {
    for (int i = 0; i < kRimSizeLevels; ++i)
        if (tireSizeID == kTireSizeByLevel[i]) return i;
    return 3;
}

void RimsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "RimsEditorParent", parent);
    selector->Build(s, root, "Rim", {{1, 0.5f}, {-80, -10}, {110, 400}});
    selector->onStep = [this] { UpdateShowingRim(); };
    installClip = ItemSelector::ClipOrNone("Sounds/Install.wav");

    SceneObject* bottom = Panel(s, "RimsPanel", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    rimNameLabel =
        Text(s, "RimNameLabel", bottom, "", 26, {{0.5f, 0.5f}, {-200, 45}, {380, 34}}, kText, -1, 1);
    rimSizeSetterParent = Panel(s, "RimSizeSetterParent", bottom, {{0.5f, 0.5f}, {-110, -25}, {560, 80}});
    Text(s, "RimSizeTitle", rimSizeSetterParent, TextOf{"garage.rims.size"}, 20,
         {{0.5f, 0.5f}, {-200, 0}, {160, 30}}, kDim, -1, 1);
    smallerRimButton = Button(
        s, "SmallerRimButton", rimSizeSetterParent, "-", {{0.5f, 0.5f}, {-75, 0}, {56, 50}},
        [this] { SmallerRimButton(); }, kButton, 32, 1);
    rimSizeBar = Slider(s, "RimSizeBar", rimSizeSetterParent, {{0.5f, 0.5f}, {45, 0}, {160, 14}}, 0, nullptr);
    rimSizeBar->isEnabled = false;  // set by the two buttons only
    largerRimButton = Button(
        s, "LargerRimButton", rimSizeSetterParent, "+", {{0.5f, 0.5f}, {165, 0}, {56, 50}},
        [this] { LargerRimButton(); }, kButton, 32, 1);
    rimSizeLabel =
        Text(s, "RimSizeLabel", rimSizeSetterParent, "", 20, {{0.5f, 0.5f}, {240, 0}, {70, 30}}, kText, 0, 1);
    installButton = Button(
        s, "RimInstallButton", bottom, TextOf{"garage.install.install"}, {{0.5f, 0.5f}, {320, 10}, {150, 70}},
        [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    installedSprite = Text(s, "RimInstalledSprite", bottom, TextOf{"garage.installed"}, 22,
                           {{0.5f, 0.5f}, {320, 10}, {200, 70}}, kAccent, 0, 1)
                          ->gameObject;
    customizationCostParent = Panel(s, "RimCostParent", bottom, {{0.5f, 0.5f}, {320, -50}, {200, 30}});
    customizationCostLabel =
        Text(s, "RimCost", customizationCostParent, "", 22, {{0.5f, 0.5f}, {}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> RimsMenu::view() const {
    // Close by the front-left wheel, from the side and a little ahead, with the car turned to rest
    // (the turntable stops while the editor is open).
    Vec3 wheel{ctx.state.startedCameraCenterPos.x, 0.4f, ctx.state.startedCameraCenterPos.z};
    if (SceneObject* mount = Mount(0); mount && ctx.state.carPosition) {
        const Transform& base = ctx.state.carPosition->transform;
        // InverseTransformPoint gives the wheel's offset in the car's own frame, which stays the
        // same while the turntable turns. Added to the car's position without its rotation, it
        // tells where the wheel will stand at angle 0, so the camera can aim there while the tween
        // from Open is still turning the car.
        wheel = base.position() + base.InverseTransformPoint(mount->transform.position());
    }
    return CameraView{{10, 118, 0}, wheel + Vec3{0, -0.22f, 0}, Vec3{0, 0, -3.6f}};
}

SceneObject* RimsMenu::Mount(int wheel) const {
    PartKeeperSimple* keeper = ctx.showroom.currentPartKeeper;
    return keeper ? keeper->wheelPositions[wheel] : nullptr;
}

int RimsMenu::currentArrayNumber() const { return selector->currentArrayNumber; }

// Wheel 0 speaks for all four, as their lists are filled from the same templates in the same
// order. The result is null when the index is out of range, which includes an empty list, or when
// the rim carries no PartProperties; callers then have nothing to sell.
const PartProperties* RimsMenu::shownRim() const {
    const int i = selector->currentArrayNumber;
    if (i < 0 || i >= static_cast<int>(showingRimsAt[0].size()) || !showingRimsAt[0][i]) return nullptr;
    return showingRimsAt[0][i]->GetComponent<PartProperties>();
}

// Does nothing unless the shown car is owned and has its properties and part keeper. The order
// matters: the copies must exist before SetRimSize can show and scale them, and before the search
// for the fitted rim that the selector starts from.
void RimsMenu::Open() {
    if (!ctx.showroom.shownOwned() || !ctx.showroom.scp || !ctx.showroom.currentPartKeeper) return;
    Prefs::SetString("CurrentCarID", ctx.showroom.currentCarID);
    TheManager::GetCurrentCarValues(true);
    Menu::Open();
    selector->source = ctx.state.effectAudioSource;  // made after the menus
    ctx.state.currentCustomizationMenu = "Rims";
    rimEditing = true;
    // The car stands still, side on, while its wheels are changed.
    if (ctx.state.carPosition) {
        TweenOptions o;
        o.easing = "easeInOutCubic";
        o.ignoreTimeScale = true;
        Tweening::RotateTo(ctx.state.carPosition, {0, 0, 0}, 1, o);
    }
    InstantiateRims();
    InstantiateTires();
    // The editor starts from the car's stock tyre size.
    StockCarProperties* scp = ctx.showroom.scp;
    TheManager::currentTireSizeID = scp->stockTireSizeID;
    SetRimSize(scp->stockTireSizeID);
    currentRimSizeLevel = getRimSizeLevel(scp->stockTireSizeID);
    SetRimSizeSlider();
    SetActiveRimSizeButtons();
    // The car's own wheels make way for the previews.
    for (int i = 0; i < 4; ++i) {
        if (scp->rimsFirst[i]) scp->rimsFirst[i]->SetActive(false);
        if (scp->tiresFirst[i]) scp->tiresFirst[i]->SetActive(false);
    }
    // The fitted rim is the one shown first; a fitted ID that names no rim keeps the last position.
    int current = selector->currentArrayNumber;
    for (size_t i = 0; i < showingRimsAt[0].size(); ++i)
        if (auto* p = showingRimsAt[0][i]->GetComponent<PartProperties>();
            p && p->partNo == TheManager::currentRimID)
            current = static_cast<int>(i);
    selector->Reset(static_cast<int>(showingRims.size()), current);
    selector->selectorDotsParent->SetActive(true);
    for (int w = 0; w < 4; ++w)
        for (size_t i = 0; i < showingRimsAt[w].size(); ++i)
            showingRimsAt[w][i]->SetActive(static_cast<int>(i) == selector->currentArrayNumber);
    // SetRimSize has already called ShowChoice, but with the selector's old index. Now that the
    // selector points at the starting rim, the name, price and buttons are worked out again.
    ShowChoice();
}

// The template list is gathered once and reused, while the copies are removed and made anew on
// each opening, since the mounts come from the car shown at that moment. A wheel without a mount
// ends with an empty list, so an index has to be checked against the list's size.
void RimsMenu::InstantiateRims() {
    if (showingRims.empty()) {
        for (const Template* t : Resources::LoadAll("Wheels/Rims/")) {
            // A rim without its record cannot be priced or stored: it is left out, with a line naming it.
            const auto& comps = t->data.value("components", nlohmann::json::array());
            const bool priced = std::any_of(comps.begin(), comps.end(), [](const nlohmann::json& c) {
                return c.is_object() && c.value("type", "") == "PartProperties";
            });
            if (priced)
                showingRims.push_back(t);
            else
                LogError("content " + t->path +
                         ".json: a rim without PartProperties; left out of the rim editor");
        }
    }
    for (int w = 0; w < 4; ++w) {
        Remove(showingRimsAt[w]);
        SceneObject* mount = Mount(w);
        if (!mount) continue;
        const Quat turn = w % 2 == 1 ? Quat::Euler(0, 180, 0) : Quat{};
        for (const Template* t : showingRims) {
            SceneObject* r = Resources::Instantiate(*t, mount);
            r->name = kPreviewRim;
            r->transform.SetLocalPosition({0, 0, 0});
            r->transform.SetLocalRotation(turn);
            r->SetActive(false);
            showingRimsAt[w].push_back(r);
        }
    }
}

// Unlike the rims, a wheel without a mount still gets a null for each tyre. That keeps
// tiresAt[w][i] and tireIDs[i] about the same tyre, which SetRimSize relies on when it picks by
// ID.
void RimsMenu::InstantiateTires() {
    TheManager::currentTireType = "Standard";
    tires = Resources::LoadAll("Wheels/Tires/Standard/");
    tireIDs.clear();
    currentTireSizeArrayNumber = 0;
    const std::string stock = ctx.showroom.scp->stockTireSizeID;
    for (int w = 0; w < 4; ++w) {
        Remove(tiresAt[w]);
        SceneObject* mount = Mount(w);
        const float k = WheelMeshScale(mount);
        const Quat turn = w % 2 == 1 ? Quat::Euler(0, 180, 0) : Quat{};
        for (const Template* t : tires) {
            SceneObject* o = mount ? Resources::Instantiate(*t, mount) : nullptr;
            if (o) {
                o->name = kPreviewTire;
                o->transform.SetLocalPosition({0, 0, 0});
                o->transform.SetLocalRotation(turn);
                o->transform.SetLocalScale({1, k, k});
            }
            tiresAt[w].push_back(o);
        }
    }
    for (size_t i = 0; i < tires.size(); ++i) {
        SceneObject* o = tiresAt[0][i];
        auto* p = o ? o->GetComponent<PartProperties>() : nullptr;
        tireIDs.push_back(p ? p->partNo : "");
        if (tireIDs.back() == stock) currentTireSizeArrayNumber = static_cast<int>(i);
    }
}

// Shows the tyre with this ID and scales the rims to suit. With a rim size of 0.9 and a mesh scale
// of 1.1 a rim gets 0.99 on two axes and keeps 1 on the first, its width. An ID that no tyre
// carries hides all the tyres, yet the rims are still scaled.
void RimsMenu::SetRimSize(const std::string& tireSizeID) {
    const float s = TheManager::CurrentRimSize(tireSizeID);
    selectedTireSizeID = tireSizeID;
    for (int w = 0; w < 4; ++w)
        for (size_t i = 0; i < tiresAt[w].size(); ++i)
            if (tiresAt[w][i]) tiresAt[w][i]->SetActive(tireIDs[i] == tireSizeID);
    for (int w = 0; w < 4; ++w) {
        // The rims fill the car's own wheel: the mesh scale by the wheel's radius, then the size.
        const float k = WheelMeshScale(Mount(w));
        for (SceneObject* r : showingRimsAt[w]) r->transform.SetLocalScale({1, s * k, s * k});
    }
    if (rimEditing) ShowChoice();
}

void RimsMenu::UpdateTireSizeButton() {
    if (currentTireSizeArrayNumber < static_cast<int>(tireIDs.size()))
        SetRimSize(tireIDs[currentTireSizeArrayNumber]);
    currentRimSizeLevel = getRimSizeLevel(selectedTireSizeID);
    SetRimSizeSlider();
    SetActiveRimSizeButtons();
}

void RimsMenu::LargerRimButton() {
    if (!rimEditing || currentRimSizeLevel >= kRimSizeLevels - 1) return;
    // The level changes first, as the slider, the tyre and the button states are all worked out
    // from it. From level 3 the step goes to 4 and tyre "030"; at level 6 the button has no
    // effect.
    ++currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    SetActiveRimSizeButtons();
}

void RimsMenu::SmallerRimButton() {
    if (!rimEditing || currentRimSizeLevel <= 0) return;
    --currentRimSizeLevel;
    SetRimSizeSlider();
    SetRimSize(getTireSizeID(currentRimSizeLevel));
    SetActiveRimSizeButtons();
}

void RimsMenu::SetRimSizeSlider() {
    // The factor is about one sixth, so the seven levels spread over the bar from 0 to nearly 1:
    // level 3 gives about 0.5 and the label "4/7".
    rimSizeBar->value = currentRimSizeLevel * 0.166666f;
    if (auto* fill = rimSizeBar->foreground->GetComponent<UiSprite>()) fill->fillAmount = rimSizeBar->value;
    rimSizeLabel->text = std::to_string(currentRimSizeLevel + 1) + "/" + std::to_string(kRimSizeLevels);
}

void RimsMenu::SetActiveRimSizeButtons() {
    largerRimButton->SetIsEnabled(currentRimSizeLevel < kRimSizeLevels - 1);
    smallerRimButton->SetIsEnabled(currentRimSizeLevel > 0);
}

void RimsMenu::SelectorArrow(int direction) {
    if (!rimEditing) return;
    selector->SelectorArrow(direction);
}

// Runs after the selector has moved, so the old index is worked back from the direction: 3 reached
// with direction 1 means that rim 2 is hidden and rim 3 shown. The range tests also cover a wheel
// with no copies.
void RimsMenu::UpdateShowingRim() {
    const int now = selector->currentArrayNumber, before = now - selector->currentDirection;
    for (int w = 0; w < 4; ++w) {
        auto& copies = showingRimsAt[w];
        if (before >= 0 && before < static_cast<int>(copies.size())) copies[before]->SetActive(false);
        if (now >= 0 && now < static_cast<int>(copies.size())) copies[now]->SetActive(true);
    }
    ShowChoice();
}

// The price is the rim's alone; the size does not alter it. Without a rim the price is 0, and the
// button, the cost and the installed mark are all hidden.
void RimsMenu::ShowChoice() {
    const PartProperties* rim = shownRim();
    currentCustomizationPrice = rim ? rim->price : 0;
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    if (rim && rim->name.empty())
        ShowTextOf(rimNameLabel, TextId("garage.rims.unnamed"), {{"number", rim->partNo}});
    else
        ShowPlainText(rimNameLabel, rim ? rim->name : "");
    // What is fitted already is marked, not sold again.
    const std::string id = ctx.showroom.currentCarID;
    // Both the rim and the size have to match what is stored, so the fitted rim in another size
    // counts as a new purchase at the rim's full price.
    const bool fitted = rim && rim->partNo == Prefs::GetString(id + "CurrentRimID") &&
                        selectedTireSizeID == Prefs::GetString(id + "CurrentTireSizeID");
    installButton->gameObject->SetActive(rim && !fitted);
    customizationCostParent->SetActive(rim && !fitted);
    installedSprite->SetActive(fitted);
}

void RimsMenu::ConfirmationAskCustomization() {
    const PartProperties* rim = shownRim();
    if (!rimEditing || !rim || !installButton->gameObject->activeSelf()) return;
    // The callbacks get copies of these values: if the selector or the size moves while the dialog
    // is open, a yes still stores what was offered. The currency is left at its default, "Cash".
    const std::string car = ctx.showroom.currentCarID, rimID = rim->partNo, size = selectedTireSizeID;
    Purchase p;
    p.what = "\"RIMS\" \"" + rimID + "\" size \"" + size + "\" for car \"" + car + "\"";
    p.price = currentCustomizationPrice;
    p.store = [car, rimID, size] {
        Prefs::SetString(car + "CurrentRimID", rimID);
        Prefs::SetString(car + "CurrentTireSizeID", size);
    };
    p.done = [this, rimID, size] {
        TheManager::currentRimID = rimID;
        TheManager::currentTireSizeID = size;
        if (ctx.state.effectAudioSource && installClip)
            ctx.state.effectAudioSource->PlayOneShot(installClip, 0.7f);
        // Bought: the editor closes and the car wears what it now has.
        Back();
    };
    ctx.purchase.Offer(std::move(p));
}

void RimsMenu::DestroyPreviews() {
    for (int w = 0; w < 4; ++w) {
        Remove(showingRimsAt[w]);
        Remove(tiresAt[w]);
    }
}

void RimsMenu::Close() {
    // Skipped when Open returned early or the editor is already closed, so the previews are
    // cleared and the car's wheels refitted once per opening.
    if (rimEditing) {
        rimEditing = false;
        DestroyPreviews();
        selector->selectorDotsParent->SetActive(false);
        ctx.state.currentCustomizationMenu = "Main";
        // The stored rims and tyres again, whether the editor bought anything or not.
        TheManager::GetCurrentCarValues(false);
        // Open put the stock size into TheManager::currentTireSizeID, so the car's values have to
        // be read again before the wheels are fitted.
        TheManager::InstantiateCurrentRims(ctx.showroom.scp);
    }
    Menu::Close();
}

// The offer is dropped first, so a dialog left open cannot be confirmed once the editor has gone.
// After a purchase nothing is waiting any more, and BuyNo changes nothing.
void RimsMenu::Back() {
    ctx.purchase.BuyNo();
    ctx.routes.BackToVisual();
}

}  // namespace nl
