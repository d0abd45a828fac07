#pragma once
// The on-screen driving controls and tilt: gas and brake pedals, arrow or steering-wheel or tilt
// steering (the stored controller type), handbrake, NOS and repair, merged with the keyboard and
// controller so both drive at once. The on-screen set shows when a touch arrives or the setting asks,
// and hides again while the keyboard or a controller drives.
#include <string>

#include "engine/math.h"

namespace nl {

class MenuController;

// The gas pedal's input ramps: 8 per second up while held, 10 per second down once let go.
struct GasPedal {
    float input = 0, direction = -10;
    bool pressed = false;
    void Press(bool down) { pressed = down, direction = down ? 8.0f : -10.0f; }
    float Step(float dt) { return input = mathf::Clamp01(input + dt * direction); }
};

// The arrows: held input rises by sensitivity (slower above 80 km/h), falls by gravity when let go.
struct ArrowSteering {
    float rightInput = 0, leftInput = 0, sensitivity = 2, gravity = 1.8f;
    bool rpressing = false, lpressing = false;
    float Step(float dt, float speedKmh);
};

// The on-screen wheel: turned by dragging round its centre, back to centre when let go.
struct SteeringWheelControl {
    float maxAngle = 300, wheelFreeSpeed = 10, centerDeadZoneRadius = 5;
    float wheelAngle = 0, wheelTempAngle = 0, wheelNewAngle = 0;
    bool isHold = false, interactable = true;
    Vec2 wheelCenter, touchPos;
    void Press(Vec2 at);
    void Drag(Vec2 at) { touchPos = at; }
    void Release() { isHold = false; }
    void Step();
    float GetInput() const;  // wheelAngle / maxAngle, two decimals, ties to even
    static float AngleFromUp(Vec2 v);
};

class TouchControls {
public:
    explicit TouchControls(MenuController& mc) : mc_(mc) {}

    int controllerType = 0;  // 0 arrows, 1 wheel, 2 tilt; other values: no touch steering
    float arrowSensitivity = 2, steeringMaxAngle = 300, tiltSensitivity = 0.8f;
    bool shown = false;
    bool alwaysShow = false;  // the setting asks for them
    GasPedal gas;
    ArrowSteering arrows;
    SteeringWheelControl wheel;
    bool brakeHeld = false, handbrakeHeld = false, nosHeld = false;
    bool boosting = false;
    float keyboardIdle = 0;  // seconds since a key or the controller last drove

    // One frame: reads the on-screen buttons, touches, tilt, keyboard and controller; writes the car.
    void Update(float dt);
    void SetShown(bool on);
    void Toggle() { alwaysShow = !alwaysShow, SetShown(alwaysShow); }

private:
    MenuController& mc_;
    bool wasHandbrake_ = false;
};

}  // namespace nl
