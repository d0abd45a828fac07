/*
 * Gives the controls their common plumbing: handlers on the own object's button, tweens for pedal
 * and lever pictures, and the current car from the hub.
 */
#include "controls/touch/touch_button.h"

#include "car/car_hub.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/tween/tweening.h"
#include "engine/ui/ui_button.h"

namespace nl::touch {

bool ListenToPress(Component& control, std::function<void(bool pressed)> onPress) {
    auto* b = control.gameObject->GetComponent<UiButton>();
    if (!b) return false;
    // Handlers are appended and nothing here removes them, so a control should register once, as
    // the callers do in Awake.
    b->onPress.push_back(std::move(onPress));
    return true;
}

bool ListenToClick(Component& control, std::function<void()> onClick) {
    auto* b = control.gameObject->GetComponent<UiButton>();
    if (!b) return false;
    b->onClick.push_back(std::move(onClick));
    return true;
}

void TurnPicture(SceneObject* pivot, const Vec3& euler) {
    if (!pivot) return;
    TweenOptions o;
    o.easing = "easeInQuad";
    o.ignoreTimeScale = true;
    Tweening::RotateTo(pivot, euler, 0.1f, o);
}

void ResetPicture(SceneObject* pivot) {
    if (!pivot) return;
    // The tween is stopped first, or it would go on turning the picture after the reset.
    Tweening::Stop(pivot);
    pivot->transform.SetLocalRotation(Quat{});
}

// Callers ask each time they need the car and test for null, rather than keeping the pointer.
VehicleController* Car() { return CarHub::carController; }

}  // namespace nl::touch
