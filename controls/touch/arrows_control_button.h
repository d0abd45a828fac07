#pragma once
// One arrow button of the arrow steering set. A held arrow's input rises at the sensitivity (more
// slowly above 80 km/h, never below 0.4 of the rate), a free one falls at its gravity; the car's
// steer input is the right input less the left one, written by both arrows every frame.
#include "engine/component.h"

namespace nl {

class ArrowsControlButton : public Component {
public:
    bool right = false, left = false;           // which arrow this is
    bool rpressing = false, lpressing = false;  // the arrow is held
    float gravity = 1.8f;                       // fall of the input per second once let go
    // Shared by both arrows (and kept across scene loads).
    static float sensitivity;            // rise per second, (s x 1.5 + 1) x 2 of the stored setting s
    static float rightInput, leftInput;  // 0..1

    static constexpr float kDefaultSensitivity = 2;
    // The share of the rise rate at a speed (km/h): 1 up to 80 km/h, 80 / speed above, at least 0.4.
    static float SpeedFactor(float kmh);
    static float Steer() { return rightInput - leftInput; }

    void Press(bool down);

    // Fields: "right", "left", "gravity".
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace nl
