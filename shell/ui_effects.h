#pragma once
// Self-running fades of a widget. Both count unscaled frame time, so dialogs opened while the game
// is paused (time scale 0) still fade.
#include "engine/component.h"

namespace nl {

class UiRect;

// Fades its widget in from alpha 0 to 1 and stays there.
class AlphaFaderClose : public Component {
public:
    UiRect* widget = nullptr;  // its own widget, taken on creation
    float value = 0;
    float duration = 0.5f;                            // seconds
    void Configure(const ComponentData& d) override;  // {"duration": 0.5}
    void Awake() override;
    void Update() override;
};

// Fades its widget out from alpha 1 and then removes its object.
class StartAlphaFaderUpdate : public Component {
public:
    UiRect* widget = nullptr;
    float value = 1;
    float duration = 0.5f;
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Update() override;
};

}  // namespace nl
