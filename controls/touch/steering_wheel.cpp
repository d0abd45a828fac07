/*
 * Turns finger movement round the wheel's centre into a wheel angle, and that angle into steering.
 * A press records the starting angle, drags only store the touch position, and Update adds the
 * change since the last frame or winds a free wheel back to the centre.
 */
#include "controls/touch/steering_wheel.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace nl {

void SteeringWheel::Configure(const ComponentData& d) {
    d.Read("maxAngle", maxAngle);
    d.Read("wheelFreeSpeed", wheelFreeSpeed);
    d.Read("centerDeadZoneRadius", centerDeadZoneRadius);
    d.Read("Interactable", Interactable);
}

float SteeringWheel::AngleFromUp(Vec2 v) {
    const float len = v.Length();
    // Avoids dividing by a near-zero length when the finger is on the centre.
    if (len < 1e-5f) return 0;
    return std::acos(mathf::Clamp(v.y / len, -1, 1)) * kRad2Deg;
}

float SteeringWheel::GetInput() const {
    // Written as a negation so that NaN is refused along with zero and negative limits.
    if (!(maxAngle > 0)) return 0;
    // With a limit of 300, an angle of 100 gives 33.33, rounded to 33, so 0.33.
    return std::nearbyint(wheelAngle / maxAngle * 100.0f) / 100.0f;
}

int SteeringWheel::GetAngle() const { return static_cast<int>(std::floor(wheelAngle)); }

void SteeringWheel::FindCenter() {
    // Taken every frame rather than once, so a resized window or a moved layout keeps it right.
    if (auto* r = gameObject->GetComponent<UiRect>()) wheelCenter = r->screenRect().center();
}

void SteeringWheel::Start() {
    wheelRect = transform;
    FindCenter();
}

void SteeringWheel::OnPointerPress(bool pressed, Vec2 screenPos) {
    if (!pressed) {
        // A tap that never moved sends no drag end; the release lets go as well.
        isHold = false;
        return;
    }
    FindCenter();
    isHold = true;
    touchPos = screenPos;
    // Seeding the angle here makes the wheel turn by later movement only, not jump to the finger.
    // The centre must be found first.
    wheelTempAngle = AngleFromUp(touchPos - wheelCenter);
}

void SteeringWheel::OnPointerDrag(Vec2, Vec2 screenPos) { touchPos = screenPos; }

void SteeringWheel::Update() {
    if (VehicleController* c = touch::Car()) c->steerInput = GetInput();
    FindCenter();
    if (isHold && Interactable) {
        const Vec2 d = touchPos - wheelCenter;
        wheelNewAngle = AngleFromUp(d);
        if (d.Length() > centerDeadZoneRadius) {
            const float turn = wheelNewAngle - wheelTempAngle;
            // AngleFromUp does not tell left from right, so the side picks the sign. Clockwise on
            // the right, 30 to 50 adds 20; clockwise on the left, 50 to 30 is a turn of -20,
            // negated to add 20 as well.
            wheelAngle += touchPos.x > wheelCenter.x ? turn : -turn;
        }
        wheelAngle = mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
        // Updated inside the dead zone and at full lock too, so leaving the dead zone causes no
        // jump and turning back from the lock answers at once.
        wheelTempAngle = wheelNewAngle;
    }
    // The last step goes straight to 0 so the wheel cannot swing past the centre: 25, 15, 5, 0 at
    // a speed of 10.
    if (!isHold && std::fabs(wheelAngle) > 1e-4f)
        wheelAngle = std::fabs(wheelAngle) < wheelFreeSpeed
                         ? 0
                         : wheelAngle - std::copysign(wheelFreeSpeed, wheelAngle);
    if (wheelRect) wheelRect->SetEulerAngles({0, 0, -wheelAngle});
}

void SteeringWheel::OnDisable() { isHold = false; }

}  // namespace nl
