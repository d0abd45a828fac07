/*
 * Turns a place, a colour and a text into scene objects carrying UI components, and returns plain
 * pointers to what the scene has created. Button and Slider start from a Box and add their
 * behaviour to the same object, so moving or hiding the box takes the whole widget along. The
 * versions that take a TextOf first build the plain widget and then tie its label to a string id.
 * LabelOf relies on Button naming that child "Label".
 */
#include "garage/garage_ui.h"

#include "engine/scene.h"
#include "engine/strings.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"

namespace nl::garage_ui {

namespace {
void PlaceRect(UiRect* r, const Place& at) {
    r->anchor = at.anchor;
    r->offset = at.offset;
    r->size = at.size;
}
}  // namespace

SceneObject* Panel(Scene& s, const std::string& name, SceneObject* parent) {
    SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<UiPanel>()->stretch = true;
    return o;
}

SceneObject* Panel(Scene& s, const std::string& name, SceneObject* parent, const Place& at) {
    SceneObject* o = s.CreateObject(name, parent);
    PlaceRect(o->AddComponent<UiPanel>(), at);
    return o;
}

UiSprite* Box(Scene& s, const std::string& name, SceneObject* parent, const Place& at, const Color& c,
              int depth) {
    auto* r = s.CreateObject(name, parent)->AddComponent<UiSprite>();
    PlaceRect(r, at);
    r->color = c;
    r->depth = depth;
    return r;
}

UiLabel* Text(Scene& s, const std::string& name, SceneObject* parent, const std::string& text, float fontSize,
              const Place& at, const Color& c, int alignment, int depth) {
    auto* l = s.CreateObject(name, parent)->AddComponent<UiLabel>();
    PlaceRect(l, at);
    l->text = text;
    l->fontSize = fontSize;
    l->color = c;
    l->depth = depth;
    // Only the sign counts: -1 and -5 both align left.
    l->alignment = alignment < 0 ? UiAlign::Left : alignment > 0 ? UiAlign::Right : UiAlign::Center;
    return l;
}

UiButton* Button(Scene& s, const std::string& name, SceneObject* parent, const std::string& text,
                 const Place& at, std::function<void()> onClick, const Color& c, float fontSize, int depth) {
    UiSprite* face = Box(s, name, parent, at, c, depth);
    auto* b = face->gameObject->AddComponent<UiButton>();
    // Set, not taken at start: a button disabled before its first frame would keep the grey.
    b->SetDefaultColor(c);
    if (onClick) b->onClick.push_back(std::move(onClick));
    // With empty text no label is made, and LabelOf then returns null.
    if (!text.empty()) {
        UiLabel* l = Text(s, "Label", face->gameObject, text, fontSize, {}, kText, 0, depth + 1);
        // Fills the face, so the default place passed above has no say in the size.
        l->stretch = true;
    }
    return b;
}

UiLabel* Text(Scene& s, const std::string& name, SceneObject* parent, TextOf text, float fontSize,
              const Place& at, const Color& c, int alignment, int depth) {
    UiLabel* l = Text(s, name, parent, std::string(), fontSize, at, c, alignment, depth);
    ShowTextOf(l, text.id);
    return l;
}

UiButton* Button(Scene& s, const std::string& name, SceneObject* parent, TextOf text, const Place& at,
                 std::function<void()> onClick, const Color& c, float fontSize, int depth) {
    // The single space is needed: an empty text would make no label, leaving ShowTextOf without a
    // widget to write to.
    UiButton* b = Button(s, name, parent, " ", at, std::move(onClick), c, fontSize, depth);
    ShowTextOf(LabelOf(b), text.id);
    return b;
}

UiSlider* Slider(Scene& s, const std::string& name, SceneObject* parent, const Place& at, float value,
                 std::function<void(float)> onChange) {
    UiSprite* track = Box(s, name, parent, at, kInactive, 1);
    // One depth above the track, so the bar covers it.
    UiSprite* fill = Box(s, "Fill", track->gameObject, {}, kAccent, 2);
    fill->stretch = true;
    fill->fillType = UiFill::Horizontal;
    auto* slider = track->gameObject->AddComponent<UiSlider>();
    slider->foreground = fill->gameObject;
    slider->value = value;
    // The value is written straight to the field, so the bar is set by hand to match. onChange is
    // not called for this first value.
    fill->fillAmount = value;
    if (onChange) slider->onChange.push_back(std::move(onChange));
    return slider;
}

// Returns null for a null button and for one made without text.
UiLabel* LabelOf(UiButton* b) {
    SceneObject* l = b ? b->gameObject->FindChild("Label") : nullptr;
    return l ? l->GetComponent<UiLabel>() : nullptr;
}

}  // namespace nl::garage_ui
