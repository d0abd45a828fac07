#pragma once
// The vertical item selector of the customisation menus: a column of dots, one per item, that slides
// so the shown item's dot sits at the column's anchor, an up arrow that steps back and a down arrow
// that steps forward. The arrows are disabled at the ends of the list, so the index stays inside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/garage_ui.h"

namespace nl {

class AudioClip;
class AudioSource;
class Scene;
class SceneObject;
class UiButton;
class UiSprite;

class ItemSelector {
public:
    float dotDistance = 26;  // virtual units between two dots
    int visibleDots = 4;     // dots shown on each side of the shown one

    SceneObject* selectorDotsParent = nullptr;  // the whole selector, shown while a menu uses it
    SceneObject* partSelectorDots = nullptr;    // the dot column
    std::vector<UiSprite*> selectorDots;
    UiButton* selectorUpArrow = nullptr;
    UiButton* selectorDownArrow = nullptr;
    int currentArrayNumber = 0;  // index of the shown item
    int currentDirection = 1;    // the last step: +1 or -1
    int count = 0;

    // The click of a step, played on source at 0.6 when both are there.
    std::shared_ptr<AudioClip> stepClip;
    AudioSource* source = nullptr;
    // Runs after each step with the new index (the menu switches its preview).
    std::function<void()> onStep;

    // Makes the widgets under parent; names start with prefix ("Rim" gives "RimSelectorDownArrow").
    void Build(Scene& s, SceneObject* parent, const std::string& prefix, const garage_ui::Place& at);
    // A new list of n items showing `current` (clamped into the list); the dots are made again.
    void Reset(int n, int current);
    // One step (+1 forward, -1 back); false when the step would leave the list.
    bool SelectorArrow(int direction);
    // A sound of the menus, or nullptr (with a log line) when its file is missing or broken.
    static std::shared_ptr<AudioClip> ClipOrNone(const std::string& path);
    // Enables both arrows, then disables the one that points past an end.
    void DisableSelectorArrow();

private:
    Scene* scene_ = nullptr;
    void PlaceDots();
};

}  // namespace nl
