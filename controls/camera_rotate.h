#pragma once
// Drag-to-look: a touch area turns a camera pivot, within a pitch range of 2.9 degrees up to 49.9 down.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_pointer.h"

namespace nl {

class SceneObject;

// On a pivot that carries a camera.
class CameraRotateAroundObject : public Component {
public:
    float xStarted = 0, yStarted = 0;  // touch at press, UI world units
    float xDifference = 0, yDifference = 0;
    float xCurrent = 0, yCurrent = 0;
    float xStartedPivot = 0, yStartedPivot = 0;  // pivot angles at press, degrees 0 to 360
    bool touched = false;
    float xStop = 0;  // the pitch at which a limit was hit
    Vec3 rotateTo;
    SceneObject* b = nullptr;  // the pivot turns only while b or bi is active
    SceneObject* bi = nullptr;
    bool reset = false;  // true holds the pivot still until the next press

    void Press();
    void Release() { touched = false; }
    void Start() override;
    void Update() override;
    void Configure(const ComponentData& d) override;

    // The last touch in the UI camera's world units: screen height spans 2, centre at 0.
    static Vec2 TouchInUiUnits();

private:
    void LimitPitch();
};

// The touch area that drives the pivot.
class CameraRotateButton : public Component, public UiPointerHandler {
public:
    CameraRotateAroundObject* pivot = nullptr;
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
