#pragma once
// A button on a widget: tints it by state (default, pressed, disabled), and reports press, release,
// click and drag to code handlers and to named operations from content. The input script's
// "click NAME" presses it through Clickable.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_pointer.h"

namespace nl {

class UiRect;

class UiButton : public Component, public UiPointerHandler, public Clickable {
public:
    bool isEnabled = true;  // a disabled button ignores the pointer and clicks, and shows disabledColor
    Color defaultColor = Color::White();  // taken from the widget at start unless content sets it
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    SceneObject* tweenTarget = nullptr;  // the widget tinted; its own object when null

    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void(bool pressed)>> onPress;
    std::vector<std::function<void(Vec2 delta)>> onDrag;
    std::vector<std::function<void()>> onDragEnd;
    std::vector<UiOperationTarget> clickTargets, pressTargets, releaseTargets;

    // Fields: "isEnabled", "defaultColor", "pressedColor", "disabledColor", "tweenTarget" (object path),
    // "onClick", "onPress", "onRelease" (operation targets, see ui_events.h).
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Sets the resting colour and shows it at once (the settings highlight).
    void SetDefaultColor(const Color& c);
    void SetIsEnabled(bool on);
    bool pressed() const { return pressed_; }

    // UiPointerHandler
    bool AcceptsPointer() const override { return isEnabled; }
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void OnPointerClick() override;
    void OnPointerDrag(Vec2 delta, Vec2 screenPos) override;
    void OnPointerDragEnd() override;
    // Clickable: press, release and click, as a tap would.
    // Not while a dialog covers it: a script clicks only what a finger could.
    bool CanClick() const override;
    void Click() override;

private:
    UiRect* Target() const;
    void ApplyColor(bool force);
    // Takes the widget's colour as the resting one, unless content or code has set it.
    void TakeDefaultColor();
    bool pressed_ = false;
    bool defaultSet_ = false;
    int shown_ = -1;  // state last applied to the widget colour
};

}  // namespace nl
