#pragma once
// The handbrake lever: full handbrake while held, with the drift tyres on. Let go during a drift, the
// drift tyres stay until the drift ends; in the drift-tyre mode the tyres are left alone.
#include "engine/component.h"

namespace nl {

class SceneObject;

class HandBrakeButton : public Component {
public:
    SceneObject* handBrakeSpritePivot = nullptr;  // the lever picture, pulled while pressed
    bool held = false;

    static constexpr float kPulledAngle = -30;  // degrees about the screen axis

    void Press(bool down);

    // Field: "handBrakeSpritePivot" (object path).
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void OnDisable() override;
};

}  // namespace nl
