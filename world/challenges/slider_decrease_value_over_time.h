#pragma once
// Empties a bar over a number of seconds of game time: the double-drift boost's bar shows the boost
// running out. It lowers the slider's value (or a fill sprite's fill) each frame by the frame's scaled
// step over time, so a full bar empties in time seconds and holds while the game is paused.
#include "engine/component.h"

namespace nl {

class SceneObject;

class SliderDecreaseValueOverTime : public Component {
public:
    SceneObject* slider = nullptr;  // a UiSlider or a filled UiSprite; its own object when unset
    float time = 10;                // seconds a full bar takes to empty
    void Update() override;
    // {"slider": "path/below/the/template/root", "time": 10}
    void Configure(const ComponentData& d) override;
    // The value shown now (0 to 1).
    float Value() const;
    void SetValue(float v);
};

}  // namespace nl
