#pragma once
// The on-screen steering wheel: a finger turns it by moving round its centre, and it returns to the
// centre once let go. Full lock takes maxAngle degrees of turn; the car's steer input is the wheel's
// angle over that, in hundredths.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_pointer.h"

namespace nl {

class Transform;

class SteeringWheel : public Component, public UiPointerHandler {
public:
    float maxAngle = 500;            // degrees of turn to full lock; the settings give 171..1200
    float wheelFreeSpeed = 10;       // degrees per frame of return to centre
    float centerDeadZoneRadius = 5;  // screen pixels round the centre that turn nothing
    bool Interactable = true;
    float wheelAngle = 0;  // degrees, positive to the right
    float wheelTempAngle = 0, wheelNewAngle = 0;
    bool isHold = false;
    Vec2 wheelCenter;  // screen pixels
    Vec2 touchPos;     // the holding touch, screen pixels
    Transform* wheelRect = nullptr;

    static constexpr float kDefaultMaxAngle = 300;

    // wheelAngle / maxAngle in hundredths (halves to even).
    float GetInput() const;
    int GetAngle() const;
    bool isPressed() const { return isHold; }
    // The angle in degrees (0..180) between the screen's up and a direction; 0 for a near-zero one.
    static float AngleFromUp(Vec2 v);

    // Fields: "maxAngle", "wheelFreeSpeed", "centerDeadZoneRadius", "Interactable".
    void Configure(const ComponentData& d) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // UiPointerHandler: the wheel follows the touch that began on it.
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void OnPointerDrag(Vec2 delta, Vec2 screenPos) override;
    void OnPointerDragEnd() override { isHold = false; }

private:
    void FindCenter();
};

}  // namespace nl
