/*
 * Lowers a slider or a sprite's fill a little each frame, with Value and SetValue hiding which of
 * the two is used.
 */
#include "world/challenges/slider_decrease_value_over_time.h"

#include "engine/component_registry.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

void SliderDecreaseValueOverTime::Configure(const ComponentData& d) {
    slider = d.Object("slider");
    d.Read("time", time, 0.01f, 100000.0f);
}

// A UiSlider wins over a UiSprite on the same object; SetValue must keep the same order.
float SliderDecreaseValueOverTime::Value() const {
    SceneObject* o = slider ? slider : gameObject;
    if (auto* s = o->GetComponent<UiSlider>()) return s->value;
    if (auto* s = o->GetComponent<UiSprite>()) return s->fillAmount;
    return 0;
}

void SliderDecreaseValueOverTime::SetValue(float v) {
    SceneObject* o = slider ? slider : gameObject;
    if (auto* s = o->GetComponent<UiSlider>())
        s->SetValue(v);
    else if (auto* s = o->GetComponent<UiSprite>())
        s->fillAmount = mathf::Clamp01(v);
}

// With time 10 and a 0.02 s frame, the bar drops by 0.002. The first test also prevents a division
// by zero.
void SliderDecreaseValueOverTime::Update() {
    if (time <= 0 || Time::deltaTime <= 0) return;
    const float v = Value();
    if (v > 0) SetValue(v - Time::deltaTime / time);
}

}  // namespace nl
