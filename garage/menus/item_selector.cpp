/*
 * Steps through a list of items with two arrows and a sliding column of dots. Build makes the
 * widgets and must run before Reset, which needs the scene and the dot column it stores. Reset
 * takes in a new list; SelectorArrow then moves the index, updates dots and arrows, and tells the
 * owner through onStep. They share currentArrayNumber and count.
 */
#include "garage/menus/item_selector.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

using namespace garage_ui;

// A failed load becomes nullptr here, and SelectorArrow checks for it, so a step without its sound
// still works.
std::shared_ptr<AudioClip> ItemSelector::ClipOrNone(const std::string& path) {
    try {
        return AudioClip::Load(path);
    } catch (const std::exception& e) {
        LogError(std::string(e.what()) + "; the garage plays without it");
        return nullptr;
    }
}

void ItemSelector::Build(Scene& s, SceneObject* parent, const std::string& prefix, const Place& at) {
    scene_ = &s;
    stepClip = ClipOrNone("Sounds/Select.wav");
    selectorDotsParent = Panel(s, prefix + "SelectorDotsParent", parent, at);
    Box(s, "Back", selectorDotsParent, {{0.5f, 0.5f}, {}, at.size}, kPanel, 0);
    const float half = at.size.y / 2;
    selectorUpArrow = Button(
        s, prefix + "SelectorUpArrow", selectorDotsParent, "▲", {{0.5f, 0.5f}, {0, half - 40}, {80, 60}},
        [this] { SelectorArrow(-1); }, kButton, 28, 1);
    selectorDownArrow = Button(
        s, prefix + "SelectorDownArrow", selectorDotsParent, "▼", {{0.5f, 0.5f}, {0, -half + 40}, {80, 60}},
        [this] { SelectorArrow(1); }, kButton, 28, 1);
    partSelectorDots =
        Panel(s, prefix + "PartSelectorDots", selectorDotsParent, {{0.5f, 0.5f}, {}, {20, 20}});
    selectorDotsParent->SetActive(false);
}

// Neither plays the click nor calls onStep, so the caller has to show the starting item itself.
void ItemSelector::Reset(int n, int current) {
    count = std::max(0, n);
    // With n = 3 and current = 7 the index becomes 2. The empty list is handled apart because
    // std::clamp with an upper bound of -1 is undefined.
    currentArrayNumber = count ? std::clamp(current, 0, count - 1) : 0;
    currentDirection = 1;
    for (UiSprite* d : selectorDots) {
        d->gameObject->SetActive(false);
        scene_->Destroy(d->gameObject);
    }
    selectorDots.clear();
    for (int i = 0; i < count; ++i)
        selectorDots.push_back(Box(*scene_, "SelectorDot" + std::to_string(i), partSelectorDots,
                                   {{0.5f, 0.5f}, {0, -i * dotDistance}, {14, 14}}, kDim, 2));
    PlaceDots();
    DisableSelectorArrow();
}

// Only the sign of direction counts: -5 is one step back, and 0 counts as forward. An empty list
// refuses both ways.
bool ItemSelector::SelectorArrow(int direction) {
    const int next = currentArrayNumber + (direction < 0 ? -1 : 1);
    if (next < 0 || next >= count) return false;
    currentDirection = direction < 0 ? -1 : 1;
    currentArrayNumber = next;
    PlaceDots();
    DisableSelectorArrow();
    if (source && stepClip) source->PlayOneShot(stepClip, 0.6f);
    // Runs last, so the callback already reads the new index and direction.
    if (onStep) onStep();
    return true;
}

void ItemSelector::DisableSelectorArrow() {
    if (!selectorUpArrow) return;
    selectorUpArrow->SetIsEnabled(currentArrayNumber > 0);
    selectorDownArrow->SetIsEnabled(currentArrayNumber + 1 < count);
}

void ItemSelector::PlaceDots() {
    // The column slides up one dot per step, so the shown item's dot stays at the anchor; dots far
    // from it are hidden so the column keeps between the arrows.
    if (auto* r = partSelectorDots->GetComponent<UiRect>()) r->offset = {0, currentArrayNumber * dotDistance};
    for (int i = 0; i < static_cast<int>(selectorDots.size()); ++i) {
        UiSprite* d = selectorDots[i];
        // With item 3 shown and visibleDots at 4, dots 0 to 7 are active and dot 8 is hidden.
        d->gameObject->SetActive(std::abs(i - currentArrayNumber) <= visibleDots);
        d->color = i == currentArrayNumber ? kAccent : kDim;
        d->size = i == currentArrayNumber ? Vec2{20, 20} : Vec2{12, 12};
    }
}

}  // namespace nl
