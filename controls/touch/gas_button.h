#pragma once
// The gas pedal: its input ramps up while held (full after 0.125 s) and down once let go (none
// 0.1 s later), and is the car's gas input every frame. While held, the brake and reversing lamps
// are off.
#include "engine/component.h"

namespace nl {

class SceneObject;

class GasButton : public Component {
public:
    SceneObject* gasSpritePivot = nullptr;  // the pedal picture, tipped back while pressed
    float input = 0;                        // 0..1
    float direction = -10;                  // change of input per second: 8 held, -10 let go
    static bool pressed;                    // shared with the world's neutral inputs; false on creation

    static constexpr float kRise = 8, kFall = -10;
    static constexpr float kPressedAngle = 40;  // degrees about the picture's x axis

    void Press(bool down);

    // Field: "gasSpritePivot" (object path).
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace nl
