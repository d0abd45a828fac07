#pragma once
// A slider on a widget (its track): value 0..1 set by pressing or dragging along the track or from
// code, shown by a foreground sprite's fill and a thumb; every change is reported.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_pointer.h"

namespace nl {

class UiSlider : public Component, public UiPointerHandler {
public:
    float value = 1;
    int numberOfSteps = 0;  // 0: continuous; n >= 2: value snaps to n evenly spaced stops
    bool vertical = false;
    SceneObject* foreground = nullptr;  // a UiSprite filled to the value
    SceneObject* thumb = nullptr;       // a child anchored at the track's centre, moved along it
    bool isEnabled = true;

    std::vector<std::function<void(float value)>> onChange;
    std::vector<std::function<void(bool pressed)>> onPress;
    std::vector<UiOperationTarget> changeTargets;  // called with the value as argument

    // Fields: "value", "numberOfSteps", "vertical", "foreground", "thumb" (object paths), "isEnabled",
    // "onChange" (operation targets).
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Start() override;

    // Clamps (and snaps) the value; reports it when it changed.
    void SetValue(float v);

    bool AcceptsPointer() const override { return isEnabled; }
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void OnPointerDrag(Vec2 delta, Vec2 screenPos) override;

private:
    void ShowValue();
    void SetFromScreen(Vec2 p);
};

}  // namespace nl
