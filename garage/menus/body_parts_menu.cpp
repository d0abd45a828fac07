/*
 * Previews the parts of one kind directly on the shown car and sells them. SelectKind drives
 * everything: it destroys the old previews, refits the stored parts, spawns hidden copies of the
 * new kind and points the selector at the fitted one. Selector steps then swap the visible preview
 * and refresh name, price and buttons. A purchase stores the part ID and selects the same kind
 * again, so the list is rebuilt around the new part. Closing destroys the previews before the
 * refit.
 */
#include "garage/menus/body_parts_menu.h"

#include "car/car_records.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/item_selector.h"
#include "garage/menus/purchase_flow.h"
#include "garage/showroom.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

// The order matters: index 0 means the hood and 1 the spoiler in view(), SpawnPreviews() and the
// purchase text. The key is appended to the car ID.
const std::array<BodyPartsMenu::Kind, 2> BodyPartsMenu::kKinds{{
    {"Hoods", "CurrentHoodID", "Hood", TextId("garage.area.hood"), BodyPartsMenu::kNoHood},
    {"Spoilers", "CurrentSpoilerID", "Spoiler", TextId("garage.area.spoiler"), "010"},
}};

BodyPartsMenu::BodyPartsMenu(GarageContext& ctx)
    : Menu(ctx, "Parts", TextId("garage.title.parts")), selector(std::make_unique<ItemSelector>()) {}
// Defined here, where ItemSelector is a complete type, because the unique_ptr has to delete it.
BodyPartsMenu::~BodyPartsMenu() = default;

void BodyPartsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "PartsParent", parent);
    selector->Build(s, root, "Part", {{1, 0.5f}, {-80, -10}, {110, 400}});
    // UpdateShowingPart reads the selector's index as already moved, so the selector has to report
    // a step after making it.
    selector->onStep = [this] { UpdateShowingPart(); };
    installClip = ItemSelector::ClipOrNone("Sounds/Install.wav");

    SceneObject* bottom = Panel(s, "PartsPanel", root, {{0.5f, 0}, {0, 120}, {820, 150}});
    Box(s, "Back", bottom, {{0.5f, 0.5f}, {}, {820, 150}}, kPanel, 0);
    // The buttons stack 66 apart, at y 35 and -31; k is captured by value so each keeps its own
    // kind.
    for (int k = 0; k < 2; ++k)
        kindButtons[k] = Button(
            s, std::string(kKinds[k].folder) + "Button", bottom, TextOf{kKinds[k].title},
            {{0.5f, 0.5f}, {-300, 35 - k * 66.0f}, {190, 56}}, [this, k] { SelectKind(k); }, kInactive, 22,
            1);
    partNameLabel =
        Text(s, "PartNameLabel", bottom, "", 28, {{0.5f, 0.5f}, {-20, 0}, {320, 40}}, kText, 0, 1);
    installButton = Button(
        s, "PartInstallButton", bottom, TextOf{"garage.install.install"},
        {{0.5f, 0.5f}, {320, 10}, {150, 70}}, [this] { ConfirmationAskCustomization(); }, kAccent, 30, 1);
    // Shares its place with the install button; ShowChoice shows at most one of the two.
    installedSprite = Text(s, "PartInstalledSprite", bottom, TextOf{"garage.installed"}, 22,
                           {{0.5f, 0.5f}, {320, 10}, {200, 70}}, kAccent, 0, 1)
                          ->gameObject;
    customizationCostParent = Panel(s, "PartCostParent", bottom, {{0.5f, 0.5f}, {320, -50}, {200, 30}});
    customizationCostLabel =
        Text(s, "PartCost", customizationCostParent, "", 22, {{0.5f, 0.5f}, {}, {200, 30}}, kText, 0, 1);
    root->SetActive(false);
}

std::optional<CameraView> BodyPartsMenu::view() const {
    // The hood from ahead and above, the spoiler from behind, with the car turned to rest; the
    // camera looks a little below the car so the car sits above the menu's panel.
    Vec3 centre{ctx.state.startedCameraCenterPos.x, 0, ctx.state.startedCameraCenterPos.z};
    if (ctx.state.carPosition) centre = ctx.state.carPosition->transform.position();
    centre.y -= 0.05f;
    if (kind == 1) return CameraView{{16, 35, 0}, centre, Vec3{0, 0, -7.2f}};
    return CameraView{{20, 145, 0}, centre, Vec3{0, 0, -7.2f}};
}

SceneObject* BodyPartsMenu::PartsMount() const { return ctx.showroom.partsPivot; }

// k must be a valid kind index. The key starts with the car ID, so each car keeps its own choice.
std::string BodyPartsMenu::FittedID(int k) const {
    const std::string v = Prefs::GetString(ctx.showroom.currentCarID + kKinds[k].key);
    return v.empty() ? kKinds[k].stockID : v;
}

// Null when the selector points outside the list, as with a kind that has no parts. The pointer
// goes into items, so it lasts only until the previews are next spawned or destroyed.
const BodyPartsMenu::Item* BodyPartsMenu::shown() const {
    const int i = selector->currentArrayNumber;
    return i >= 0 && i < static_cast<int>(items.size()) ? &items[i] : nullptr;
}

void BodyPartsMenu::Open() {
    // Previews need an owned car and a mount to hang from; without either, nothing changes.
    if (!ctx.showroom.shownOwned() || !PartsMount()) return;
    // Recorded only on a real opening, since on a repeated call the current menu could be this one
    // and Back would lead nowhere.
    if (!isOpen()) openedFrom = ctx.state.currentMenu;
    // As every menu into a car: the shown (owned) car becomes the selected one.
    Prefs::SetString("CurrentCarID", ctx.showroom.currentCarID);
    TheManager::GetCurrentCarValues(true);
    kind = 0;
    // Has to come before SelectKind, which does nothing while the menu is closed.
    Menu::Open();
    selector->source = ctx.state.effectAudioSource;  // made after the menus
    if (ctx.state.carPosition) {
        TweenOptions o;
        o.easing = "easeInOutCubic";
        o.ignoreTimeScale = true;
        Tweening::RotateTo(ctx.state.carPosition, {0, 0, 0}, 1, o);
    }
    SelectKind(0);
}

void BodyPartsMenu::Back() {
    StepUpTo(openedFrom);
}

// The refit comes before SpawnPreviews, because spawning hides the fitted piece of the new kind
// and a later refit could bring it back beside its preview.
void BodyPartsMenu::SelectKind(int k) {
    if (!isOpen() || k < 0 || k >= static_cast<int>(kKinds.size())) return;
    DestroyPreviews();
    RefitStoredParts();
    kind = k;
    for (int i = 0; i < 2; ++i) kindButtons[i]->SetDefaultColor(i == k ? kActive : kInactive);
    if (auto v = view()) MoveCamera(ctx.state, *v);
    SpawnPreviews();
    // The fitted part shows first; a stored ID that names no part starts at the stock one.
    const std::string fitted = FittedID(k);
    int current = 0;
    // With items "000", "010" and "020", a stored "020" gives 2. If an ID occurs twice, the later
    // one wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == fitted) current = static_cast<int>(i);
    selector->Reset(static_cast<int>(items.size()), current);
    selector->selectorDotsParent->SetActive(true);
    // Compares with the selector's own index rather than current, so the visible preview agrees
    // with shown().
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].preview)
            items[i].preview->SetActive(static_cast<int>(i) == selector->currentArrayNumber);
    ShowChoice();
}

// Call DestroyPreviews first: clearing the list here drops the pointers, not the objects.
void BodyPartsMenu::SpawnPreviews() {
    items.clear();
    SceneObject* mount = PartsMount();
    const Kind& k = kKinds[kind];
    // An entry with price 0 and no object, so the player can go back to having no hood.
    if (kind == 0) items.push_back({kNoHood, "", 0, nullptr});
    const std::string folder = "CarParts/" + ctx.showroom.currentCarID + "/" + k.folder + "/";
    for (const Template* t : Resources::LoadAll(folder)) {
        SceneObject* o = Resources::Instantiate(*t, mount);
        auto* p = o->GetComponent<PartProperties>();
        if (!p) {
            LogError("content " + t->path +
                     ".json: a part without PartProperties; left out of the parts menu");
            // The copy already hangs on the car, so skipping it without removing it would leave it
            // there.
            o->SetActive(false);
            o->scene().Destroy(o);
            continue;
        }
        // "PreviewHood" differs from "Hood", so the search for the fitted piece below does not
        // pick a preview.
        o->name = std::string("Preview") + k.piece;
        o->transform.SetLocalPosition({0, 0, 0});
        o->transform.SetLocalRotation(Quat{});
        o->layer = mount->layer;
        o->SetActive(false);
        // A part without a name is shown by piece and number, for example "Hood 020".
        items.push_back(
            {p->partNo, p->name.empty() ? std::string(k.piece) + " " + p->partNo : p->name, p->price, o});
    }
    // The fitted piece makes way for the previews of its kind.
    if (SceneObject* fitted = mount->FindChild(k.piece)) fitted->SetActive(false);
}

void BodyPartsMenu::DestroyPreviews() {
    for (Item& i : items)
        if (i.preview) {
            i.preview->SetActive(false);
            i.preview->scene().Destroy(i.preview);
        }
    items.clear();
}

void BodyPartsMenu::RefitStoredParts() {
    TheManager::GetCurrentCarValues(false);
    TheManager::InstantiateFittedParts(ctx.showroom.shownCar());
}

void BodyPartsMenu::SelectorArrow(int direction) {
    if (!isOpen()) return;
    selector->SelectorArrow(direction);
}

// A step of +1 to index 3 gives before = 2, so 2 is hidden and 3 shown. The preview checks are for
// the no-hood entry, which has none.
void BodyPartsMenu::UpdateShowingPart() {
    const int now = selector->currentArrayNumber, before = now - selector->currentDirection;
    if (before >= 0 && before < static_cast<int>(items.size()) && items[before].preview)
        items[before].preview->SetActive(false);
    if (const Item* i = shown(); i && i->preview) i->preview->SetActive(true);
    ShowChoice();
}

void BodyPartsMenu::ShowChoice() {
    const Item* i = shown();
    // This is also the amount ConfirmationAskCustomization charges, so label and price agree.
    currentCustomizationPrice = i ? i->price : 0;
    // Both tests are needed: a real part numbered "000" has a preview and keeps its own name.
    if (i && i->id == kNoHood && !i->preview)
        ShowTextOf(partNameLabel, "garage.parts.stock");
    else
        ShowPlainText(partNameLabel, i ? i->name : "");
    customizationCostLabel->text = "$ " + WholeNumberText(currentCustomizationPrice);
    const bool fitted = i && i->id == FittedID(kind);
    installButton->gameObject->SetActive(i && !fitted);
    customizationCostParent->SetActive(i && !fitted);
    installedSprite->SetActive(fitted);
}

void BodyPartsMenu::ConfirmationAskCustomization() {
    const Item* i = shown();
    // The button is hidden for a part already fitted, so its state also stops that part being
    // offered again.
    if (!isOpen() || !i || !installButton->gameObject->activeSelf()) return;
    const std::string car = ctx.showroom.currentCarID, id = i->id, key = car + kKinds[kind].key;
    const std::string name = kind == 0 ? "HOOD" : "SPOILER";
    Purchase p;
    p.what = "\"" + name + "\" \"" + id + "\" for car \"" + car + "\"";
    p.price = currentCustomizationPrice;
    // Key and ID are copied, because the item may be gone when the purchase completes.
    p.store = [key, id] { Prefs::SetString(key, id); };
    p.done = [this] {
        if (ctx.state.effectAudioSource && installClip)
            ctx.state.effectAudioSource->PlayOneShot(installClip, 0.7f);
        // The bought part is the fitted one now; the menu stays for the other kind.
        SelectKind(kind);
    };
    ctx.purchase.Offer(std::move(p));
}

void BodyPartsMenu::Close() {
    // Tested before Menu::Close, so that closing a menu that is not open leaves the car's parts
    // alone.
    if (isOpen()) {
        DestroyPreviews();
        selector->selectorDotsParent->SetActive(false);
        RefitStoredParts();
    }
    Menu::Close();
}

}  // namespace nl
