/*
 * Turns a pointer position along the track into a value from 0 to 1. Press and drag both go
 * through SetFromScreen to SetValue, which snaps, redraws and then reports, first to the onChange
 * handlers and after them to the content's targets.
 */
#include "engine/ui/ui_slider.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

void UiSlider::Configure(const ComponentData& d) {
    d.Read("value", value);
    d.Read("numberOfSteps", numberOfSteps);
    d.Read("vertical", vertical);
    d.Read("isEnabled", isEnabled);
    if (d.Has("foreground")) foreground = d.Object("foreground");
    if (d.Has("thumb")) thumb = d.Object("thumb");
    ReadOperationTargets(d, "onChange", changeTargets);
}

void UiSlider::Awake() { scene().System<UiSystem>(); }

void UiSlider::Start() { ShowValue(); }

void UiSlider::SetValue(float v) {
    v = mathf::Clamp01(std::isfinite(v) ? v : 0.0f);
    // Five stops lie 0.25 apart: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    if (numberOfSteps >= 2) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    // A drag within one stop ends here, so handlers hear of it only when the value moves on; the
    // picture is still refreshed.
    if (v == value) return ShowValue();
    value = v;
    ShowValue();
    Notify(onChange, value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    std::string arg = buf;
    InvokeOperationTargets(changeTargets, *this, &arg);
}

void UiSlider::ShowValue() {
    if (foreground)
        if (auto* s = foreground->GetComponent<UiSprite>()) {
            if (s->fillType == UiFill::None) s->fillType = vertical ? UiFill::Vertical : UiFill::Horizontal;
            s->fillAmount = value;
        }
    if (thumb)
        if (auto* track = gameObject->GetComponent<UiRect>()) {
            // The thumb's position counts from the track's centre: on a 200 unit track, 0.75 puts
            // it at +50.
            Vec3 p = thumb->transform.localPosition();
            (vertical ? p.y : p.x) = ((vertical ? track->size.y : track->size.x)) * (value - 0.5f);
            thumb->transform.SetLocalPosition(p);
        }
}

void UiSlider::SetFromScreen(Vec2 p) {
    auto* track = gameObject->GetComponent<UiRect>();
    if (!track) return;
    // The track is measured in pixels like the pointer, so the scale cancels out.
    UiRectArea r = track->screenRect();
    float len = vertical ? r.size().y : r.size().x;
    if (len <= 0) return;
    SetValue(vertical ? (p.y - r.min.y) / len : (p.x - r.min.x) / len);
}

void UiSlider::OnPointerPress(bool pressed, Vec2 p) {
    if (pressed) SetFromScreen(p);
    Notify(onPress, pressed);
}

void UiSlider::OnPointerDrag(Vec2, Vec2 p) { SetFromScreen(p); }

}  // namespace nl
