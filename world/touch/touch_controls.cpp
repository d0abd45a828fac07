#include "world/touch/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle_controller.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "hub/the_manager.h"
#include "world/hud/driving_hud.h"
#include "world/menu_controller.h"

namespace nl {

float ArrowSteering::Step(float dt, float speedKmh) {
    const float factor = speedKmh > 0 ? mathf::Clamp(80.0f / speedKmh, 0.4f, 1) : 1.0f;
    rightInput = mathf::Clamp01(rightInput + (rpressing ? dt * sensitivity * factor : -dt * gravity));
    leftInput = mathf::Clamp01(leftInput + (lpressing ? dt * sensitivity * factor : -dt * gravity));
    return rightInput - leftInput;
}

float SteeringWheelControl::AngleFromUp(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < 1e-5f) return 0;
    return std::acos(mathf::Clamp(v.y / len, -1, 1)) / kDeg2Rad;
}

void SteeringWheelControl::Press(Vec2 at) {
    isHold = true;
    touchPos = at;
    wheelTempAngle = AngleFromUp({touchPos.x - wheelCenter.x, touchPos.y - wheelCenter.y});
}

void SteeringWheelControl::Step() {
    if (isHold && interactable) {
        const Vec2 d{touchPos.x - wheelCenter.x, touchPos.y - wheelCenter.y};
        wheelNewAngle = AngleFromUp(d);
        if (std::sqrt(d.x * d.x + d.y * d.y) > centerDeadZoneRadius) {
            const float delta = wheelNewAngle - wheelTempAngle;
            wheelAngle += touchPos.x > wheelCenter.x ? delta : -delta;
        }
        wheelAngle = mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
        wheelTempAngle = wheelNewAngle;
    } else if (std::fabs(wheelAngle) > 1e-5f) {
        wheelAngle = std::fabs(wheelAngle) < wheelFreeSpeed ? 0 : wheelAngle - std::copysign(wheelFreeSpeed, wheelAngle);
    } else {
        wheelAngle = 0;
    }
}

float SteeringWheelControl::GetInput() const {
    if (maxAngle <= 0) return 0;
    return std::nearbyint(wheelAngle / maxAngle * 100.0f) / 100.0f;
}

void TouchControls::SetShown(bool on) {
    shown = on;
    mc_.widgets.SetShown("TouchControls", on);
}

void TouchControls::Update(float dt) {
    VehicleController* c = mc_.carController;
    if (!c) return;
    arrows.sensitivity = arrowSensitivity;
    wheel.maxAngle = steeringMaxAngle;
    // Keyboard and controller.
    const float v = Input::GetAxis("Vertical"), h = Input::GetAxis("Horizontal"), hb = Input::GetAxis("Jump");
    const bool keyNos = Input::GetKey("n") || Input::GetKey(kNosKey);
    const bool keys = std::fabs(v) > 0.01f || std::fabs(h) > 0.01f || hb > 0.01f || keyNos;
    keyboardIdle = keys ? 0 : keyboardIdle + dt;
    // A touch shows the on-screen set; driving by keys hides it again unless the setting keeps it.
    if (Input::touchCount() > 0 && !shown) SetShown(true);
    if (keys && shown && !alwaysShow && Input::touchCount() == 0) SetShown(false);

    auto held = [&](const char* name) {
        UiButton* b = shown ? mc_.widgets.Button(name) : nullptr;
        return b && b->pressed();
    };
    const bool gasDown = held("gasButton");
    if (gasDown != gas.pressed) gas.Press(gasDown);
    gas.Step(dt);
    const bool brakeDown = held("brakeButton");
    if (brakeDown != brakeHeld) {
        brakeHeld = brakeDown;
        TheManager::SetBrakeMaterial(brakeDown ? 1.0f : TheManager::brakeLightsOnDefaultEmmision);
        TheManager::SetActiveLensFlares(brakeDown);
    }
    arrows.rpressing = held("rightButton");
    arrows.lpressing = held("leftButton");
    const float arrowSteer = arrows.Step(dt, c->speed);
    // The wheel follows the pointer while its button area is held.
    if (SceneObject* w = shown ? mc_.widgets.Find("steeringWheel") : nullptr) {
        if (auto* r = w->GetComponent<UiRect>()) wheel.wheelCenter = r->screenRect().center();
        const bool down = Input::GetMouseButton(0) || Input::touchCount() > 0;
        const Vec2 at = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
        auto* r = w->GetComponent<UiRect>();
        if (down && !wheel.isHold && r && r->screenRect().Contains(at)) wheel.Press(at);
        else if (down && wheel.isHold) wheel.Drag(at);
        else if (!down) wheel.Release();
    }
    wheel.Step();
    if (SceneObject* w = mc_.widgets.Find("WheelText")) w->transform.SetRotation(Quat::Euler(0, 0, -wheel.wheelAngle));
    const bool handDown = held("handBrakeButton") || hb > 0.5f;
    const bool nosDown = held("nosButton") || keyNos;

    float steer = 0, gasIn = std::max(v, 0.0f), brakeIn = std::max(-v, 0.0f);
    if (shown) {
        if (controllerType == 0) steer = arrowSteer;
        else if (controllerType == 1) steer = wheel.GetInput();
        else if (controllerType == 2) steer = Input::acceleration().x * tiltSensitivity;
        gasIn = std::max(gasIn, gas.input);
        if (brakeHeld) brakeIn = 1;
    }
    if (std::fabs(h) > 0.01f) steer = h;
    c->gasInput = mathf::Clamp01(gasIn);
    c->brakeInput = mathf::Clamp01(brakeIn);
    c->steerInput = mathf::Clamp(steer, -1, 1);
    // Handbrake: drift tyres while it is held, kept through a drift that goes on.
    if (handDown != wasHandbrake_) {
        wasHandbrake_ = handDown;
        if (!TheManager::driftExtremeMode && (handDown || !c->driftingNow)) {
            TheManager::driftMode = handDown;
            if (mc_.hud) mc_.hud->ApplyTyreMode();
        }
    }
    c->handbrakeInput = handDown ? 1.0f : 0.0f;
    if (nosDown != nosHeld) {
        nosHeld = nosDown;
        boosting = nosDown && c->nosAmount > 10 && c->gasInput > 0.5f;
    }
    c->boostInput = nosDown ? 1.51f : 1.0f;
}

}  // namespace nl
