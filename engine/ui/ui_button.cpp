#include "engine/ui/ui_button.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/scene.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace nl {

void UiButton::Configure(const ComponentData& d) {
    d.Read("isEnabled", isEnabled);
    if (d.Has("defaultColor")) {
        d.Read("defaultColor", defaultColor);
        defaultSet_ = true;
    }
    d.Read("pressedColor", pressedColor);
    d.Read("disabledColor", disabledColor);
    if (d.Has("tweenTarget")) tweenTarget = d.Object("tweenTarget");
    ReadOperationTargets(d, "onClick", clickTargets);
    ReadOperationTargets(d, "onPress", pressTargets);
    ReadOperationTargets(d, "onRelease", releaseTargets);
}

void UiButton::Awake() { scene().System<UiSystem>(); }

UiRect* UiButton::Target() const {
    SceneObject* o = tweenTarget ? tweenTarget : gameObject;
    return o->GetComponent<UiRect>();
}

void UiButton::TakeDefaultColor() {
    if (defaultSet_) return;
    auto* r = Target();
    if (!r) return;  // no widget yet: taken once there is one
    defaultColor = r->color;
    defaultSet_ = true;
}

void UiButton::Start() {
    TakeDefaultColor();
    ApplyColor(true);
}

void UiButton::LateUpdate() { ApplyColor(false); }

void UiButton::ApplyColor(bool force) {
    int state = !isEnabled ? 2 : pressed_ ? 1 : 0;
    // Only on a change, so a colour tween on the same widget is not overwritten every frame.
    if (!force && state == shown_) return;
    // The widget's own colour is the resting one until a state colour first covers it: a button
    // disabled or enabled before it started would otherwise take that state's colour for its own.
    TakeDefaultColor();
    shown_ = state;
    if (auto* r = Target()) r->color = state == 2 ? disabledColor : state == 1 ? pressedColor : defaultColor;
}

void UiButton::SetDefaultColor(const Color& c) {
    defaultColor = c;
    defaultSet_ = true;
    // Forced because the state has not changed, only its colour; a pressed or disabled button
    // keeps that state's tint until it returns to rest.
    ApplyColor(true);
}

void UiButton::SetIsEnabled(bool on) {
    isEnabled = on;
    ApplyColor(true);
}

void UiButton::OnPointerPress(bool down, Vec2) {
    // A release is delivered even when the button was disabled while held, so nothing stays pressed.
    if (down ? (!isEnabled || pressed_) : !pressed_) return;
    pressed_ = down;
    ApplyColor(false);
    Notify(onPress, down);
    InvokeOperationTargets(down ? pressTargets : releaseTargets, *this);
}

void UiButton::OnPointerClick() {
    if (!isEnabled) return;
    Notify(onClick);
    InvokeOperationTargets(clickTargets, *this);
}

void UiButton::OnPointerDrag(Vec2 delta, Vec2) {
    if (pressed_) Notify(onDrag, delta);
}

void UiButton::OnPointerDragEnd() { Notify(onDragEnd); }

bool UiButton::CanClick() const { return isEnabled && isActiveAndEnabled() && UiSystem::Reachable(*this); }

void UiButton::Click() {
    if (!CanClick()) return;
    OnPointerPress(true, {});
    OnPointerPress(false, {});
    // Checks isEnabled again, so a press or release handler that disables the button stops the
    // click.
    OnPointerClick();
}

}  // namespace nl
