#include "garage/menus/vinyl_menu.h"

#include <algorithm>
#include <filesystem>

#include "car/car_records.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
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

namespace {
// A texture name is a plain file name: it becomes part of a resource path.
bool PlainName(const std::string& s) {
    return !s.empty() && s.find_first_of("/\\") == std::string::npos && s != "." && s != "..";
}
}  // namespace

// Returns the file names without .png, in text order. A directory lists its files in no fixed
// order, and the sort is what puts "000" ahead of "001". The order goes by character, so "10"
// would come before "9", while "009" comes before "010". The match on .png is case sensitive.
std::vector<std::string> VinylMenu::TextureNames(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = fs::path(Resources::ContentRoot()) / "Vinyls" / folder;
    // Uses the error_code forms, so a missing folder ends the loop and is logged instead of
    // throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".png" &&
            PlainName(it->path().stem().string()))
            names.push_back(it->path().stem().string());
    if (ec) LogError("content " + dir.string() + ": " + ec.message() + "; the vinyl list is empty");
    std::sort(names.begin(), names.end());
    return names;
}

void VinylMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "VinylsParent", parent);
    SceneObject* left = Panel(s, "VinylFamilies", root, {{0, 0.5f}, {150, -20}, {260, 230}});
    Box(s, "Back", left, {{0.5f, 0.5f}, {}, {260, 230}}, kPanel, 0);
    for (size_t i = 0; i < families.size(); ++i)
        familyButtons[i] = Button(
            s, std::string(families[i].operation) + "Button", left, TextOf{families[i].title},
            {{0.5f, 0.5f}, {0, 66 - static_cast<float>(i) * 66}, {220, 56}},
            [this, i] { OpenFamily(static_cast<int>(i)); }, kInactive, 22, 1);

    // The item selector: a column of dots, one per texture, the shown one at the anchor.
    SceneObject* selector = Panel(s, "VinylSelector", root, {{1, 0.5f}, {-90, -20}, {110, 420}});
    Box(s, "Back", selector, {{0.5f, 0.5f}, {}, {110, 420}}, kPanel, 0);
    selectorUpArrow = Button(
        s, "SelectorUpArrow", selector, "▲", {{0.5f, 0.5f}, {0, 165}, {80, 64}},
        [this] { SelectorArrow(-1); }, kButton, 28, 1);
    selectorDownArrow = Button(
        s, "SelectorDownArrow", selector, "▼", {{0.5f, 0.5f}, {0, -165}, {80, 64}},
        [this] { SelectorArrow(1); }, kButton, 28, 1);
    Box(s, "DotAnchor", selector, {{0.5f, 0.5f}, {0, 0}, {30, 30}}, kAccent, 1);
    partSelectorDots = Panel(s, "PartSelectorDots", selector, {{0.5f, 0.5f}, {0, 0}, {30, 30}});
    itemLabel = Text(s, "VinylNumber", selector, "", 20, {{0.5f, 0.5f}, {0, 112}, {100, 28}}, kText, 0, 2);

    // The colour setter takes the left of the strip; the install button sits on its right.
    paintedSprite = BuildStrip(s, {"VinylColors", "VinylPainted", "VinylInstallButton", "VinylCost"},
                               TextOf{"garage.install.paint"})
                        .fitted;
    root->SetActive(false);
}

std::optional<CameraView> VinylMenu::view() const {
    // The whole flank in view, where the patterns run.
    return ViewOverCar({9, -115, 0}, {0.6f, 0.2f, -7.2f}, 0.45f);
}

void VinylMenu::Open() {
    if (OpenOverOwnedCar()) OpenFamily(0);
}

void VinylMenu::ShowPickers(bool shown) {
    TuningColorSetter& tcs = setter();
    tcs.colorSetterParent->SetActive(shown);
    if (!shown) return;
    tcs.colorToSet = vinylColor;
    tcs.SetThumpPositions();
}

void VinylMenu::Back() {
    ctx.showroom.ApplyStoredLook();
    ctx.routes.BackToVisual();
}

void VinylMenu::OpenFamily(int i) {
    if (!isOpen() || i < 0 || i >= static_cast<int>(families.size())) return;
    // Leaving a family unpaid puts the stored look back.
    ctx.showroom.ApplyStoredLook();
    family = i;
    const Family& f = families[i];
    MarkEditing("Vinyls");
    TuningColorSetter& tcs = ClearedSetter();
    tcs.transparency = 1;
    tcs.paintingType = "vinyl";
    tcs.onPickerPress = [this] {
        colorChosen = true;
        ShowInstall();
    };
    if (!loaded[i]) {
        // A file that is not an image is left out of the list (the loader names it).
        std::vector<std::string> listed = TextureNames(f.folder);
        names[i].clear();
        for (const std::string& n : listed)
            if (auto t = Texture::TryLoad(std::string("Vinyls/") + f.folder + "/" + n)) {
                names[i].push_back(n);
                textures[i].push_back(std::move(t));
            }
        loaded[i] = true;
    }
    for (size_t k = 0; k < families.size(); ++k)
        familyButtons[k]->SetDefaultColor(static_cast<int>(k) == i ? kActive : kInactive);
    for (SceneObject* d : selectorDots) root->scene().Destroy(d);
    selectorDots.clear();
    for (size_t k = 0; k < names[family].size(); ++k)
        selectorDots.push_back(Box(root->scene(), "SelectorDot" + std::to_string(k), partSelectorDots,
                                   {{0.5f, 0.5f}, {0, -static_cast<float>(k) * dotDistance}, {20, 20}}, kDim,
                                   2)
                                   ->gameObject);
    currentCustomizationName = f.name;
    ShowPrice(TheManager::paintPrice(f.base));
    ShowTextOf(installTextLabel, "garage.install.paint");

    // The fitted vinyl is recognised by its family (either stored type text of it) and its name.
    currentArrayNumberToRemember = -1000;
    const bool fittedHere = TheManager::VinylFolder(TheManager::currentVinylType) == f.folder;
    if (fittedHere)
        for (size_t k = 0; k < names[family].size(); ++k)
            if (names[family][k] == TheManager::currentVinylID)
                currentArrayNumberToRemember = static_cast<int>(k);
    // Texture 0 of every family is the plain body: with no pattern fitted it is what the car wears,
    // and is not sold again.
    if (currentArrayNumberToRemember < 0 && !names[family].empty() && names[family][0] == "000" &&
        TheManager::currentVinylID == "000" && !TheManager::VinylFolder(TheManager::currentVinylType).empty())
        currentArrayNumberToRemember = 0;
    colorChosen = false;
    if (names[family].empty()) {
        currentArrayNumber = 0;
        ShowPickers(false);
    } else if (currentArrayNumberToRemember >= 0) {
        // The stored look is on the car already.
        currentArrayNumber = currentArrayNumberToRemember;
        vinylColor = TheManager::StoredColor(ctx.showroom.currentCarID + "CurrentVinylColor", Color::White());
        ShowPickers(currentArrayNumber != 0);
    } else {
        currentArrayNumber = 0;
        UpdateShowingTexture();
    }
    PlaceDots();
    ShowInstall();
    DisableSelectorArrow();
}

// Moves the panel up by one dotDistance per index, which cancels the selected dot's own offset:
// for index 2, -2 x dotDistance + 2 x dotDistance = 0, on the anchor. The label counts from 1, so
// that reads "3 / 8" in a family of eight.
void VinylMenu::PlaceDots() {
    partSelectorDots->transform.SetLocalPosition(
        {0, dotDistance * static_cast<float>(currentArrayNumber), 0});
    for (size_t k = 0; k < selectorDots.size(); ++k)
        if (auto* sprite = selectorDots[k]->GetComponent<UiSprite>())
            sprite->color = static_cast<int>(k) == currentArrayNumber ? kText : kDim;
    const int n = static_cast<int>(names[family].size());
    itemLabel->text = n ? std::to_string(currentArrayNumber + 1) + " / " + std::to_string(n) : "0 / 0";
}

void VinylMenu::UpdateShowingTexture() {
    if (currentArrayNumber < 0 || currentArrayNumber >= static_cast<int>(textures[family].size())) return;
    const std::string id = ctx.showroom.currentCarID;
    // Texture 0 is the plain body in its saved colour; the fitted pattern shows in its stored colour.
    const Color stock = ctx.showroom.scp ? ctx.showroom.scp->stockColor : Color::White();
    if (currentArrayNumber == 0)
        vinylColor = TheManager::StoredColor(id + "CurrentBodyColor", stock);
    else if (currentArrayNumber == currentArrayNumberToRemember)
        vinylColor = TheManager::StoredColor(id + "CurrentVinylColor", Color::White());
    else
        vinylColor = Color::White();
    if (auto m = TheManager::carMainMaterial) {
        m->SetTexture("_MainTex", textures[family][currentArrayNumber]);
        m->SetColor("_Color", {vinylColor.r, vinylColor.g, vinylColor.b, 1});
    }
    ShowPickers(currentArrayNumber != 0);
}

// The last index has no next one: with 5 textures, index 4 disables the down arrow. In an empty
// family the index is 0 and n is 0, so both arrows go off.
void VinylMenu::DisableSelectorArrow() {
    const int n = static_cast<int>(names[family].size());
    selectorUpArrow->SetIsEnabled(currentArrayNumber > 0);
    selectorDownArrow->SetIsEnabled(currentArrayNumber + 1 < n);
}

bool VinylMenu::ShowsFittedLook() const {
    return currentArrayNumber == currentArrayNumberToRemember && !colorChosen;
}

void VinylMenu::ShowInstall() {
    const bool any = !names[family].empty();
    const bool fitted = ShowsFittedLook();
    installButton->gameObject->SetActive(any && !fitted);
    customizationCostLabel->gameObject->SetActive(any && !fitted);
    paintedSprite->SetActive(any && fitted);
}

// Steps by one, up being -1 and down 1, and stops at either end without wrapping.
void VinylMenu::SelectorArrow(int direction) {
    if (!isOpen() || (direction != 1 && direction != -1)) return;
    const int next = currentArrayNumber + direction;
    if (next < 0 || next >= static_cast<int>(names[family].size())) return;
    currentArrayNumber = next;
    // Drops a picked colour, so that moving away and back to the fitted texture shows it as
    // fitted, in its stored colour.
    colorChosen = false;
    UpdateShowingTexture();
    PlaceDots();
    ShowInstall();
    DisableSelectorArrow();
}

void VinylMenu::ConfirmationAskCustomization() {
    const Family& f = families[family];
    if (!isOpen() || currentArrayNumber < 0 || currentArrayNumber >= static_cast<int>(names[family].size()))
        return;
    // What the car wears already is not sold again (its button is hidden; a scripted call still comes).
    if (ShowsFittedLook()) return;
    const std::string id = ctx.showroom.currentCarID;
    const std::string type = f.type, name = names[family][currentArrayNumber];
    // A picked colour is the setter's; otherwise the pattern keeps the colour it shows.
    const Color shown = colorChosen ? setter().color.ToColor() : vinylColor;
    const Color c{shown.r, shown.g, shown.b, 1};
    OfferFinish("\"" + currentCustomizationName + "\" \"" + name + "\" for car \"" + id + "\"",
                [id, type, name, c] {
                    Prefs::SetString(id + "CurrentVinylType", type);
                    Prefs::SetString(id + "CurrentVinylName", name);
                    Prefs::SetColor(id + "CurrentVinylColor", c);
                });
}

void VinylMenu::Bought() {
    PlayPaintSound();
    TheManager::GetCurrentCarValues(true);
    // Fitted: back to the visual menu, the car as stored.
    if (isOpen()) Back();
}

}  // namespace nl
