#pragma once
// The brake pedal: full brake while held, with the brake lamps lit (the brake flares when driving
// forwards, the reversing flares when backwards).
#include "engine/component.h"

namespace nl {

class SceneObject;

class BrakeButton : public Component {
public:
    SceneObject* brakeSpritePivot = nullptr;  // the pedal picture, tipped back while pressed
    bool held = false;

    void Press(bool down);

    // Field: "brakeSpritePivot" (object path).
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void OnDisable() override;
};

}  // namespace nl
