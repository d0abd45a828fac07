/*
 * Runs the on-screen driving controls as one set: it finds the parts below its object, applies the
 * stored settings and activates one steering set. Update decides from touches and keys whether the
 * set shows. LateUpdate then merges what the controls hold with the keys into the car's inputs.
 * The raised flags link the frames, so that an input driven here is put back to neutral once and
 * then left to others.
 */
#include "controls/touch/touch_control_set.h"

#include <cmath>
#include <string>

#include "car/vehicle_controller.h"
#include "controls/touch/accelerometer_input_setter.h"
#include "controls/touch/arrows_control_button.h"
#include "controls/touch/brake_button.h"
#include "controls/touch/gas_button.h"
#include "controls/touch/hand_brake_button.h"
#include "controls/touch/nos_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/touch_button.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl {

namespace {

constexpr const char* kTypeKey = "CurrentControllerType";
constexpr const char* kShowKey = "ShowTouchControls";
constexpr float kKeyThreshold = 0.01f;  // an axis beyond this is being driven

// Gives 0.7 for the log where std::to_string would give 0.700000.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What the keyboard and game controllers hold this frame (the shared input axes and keys).
struct Keys {
    // The initializers read the input as a Keys is created, so one object is a snapshot and a new
    // one is needed each frame.
    float vertical = Input::GetAxis("Vertical");
    float horizontal = Input::GetAxis("Horizontal");
    float handbrake = Input::GetAxis("Jump");
    bool nos = Input::GetKey("n") || Input::GetKey(kNosKey);
    // The steering and gas axes count in both directions, the handbrake only when positive.
    bool driving() const {
        return std::fabs(vertical) > kKeyThreshold || std::fabs(horizontal) > kKeyThreshold ||
               handbrake > kKeyThreshold || nos;
    }
};

// Holds an input at its held value while wanted, and puts it back to neutral once when no longer.
void Raise(bool& raised, bool want, float held, float neutral, float& input) {
    // With nothing wanted and nothing raised, the input is not written, so another writer's value
    // survives. A key brake of 0.4 writes 0.4 each frame, then 0 once on release, then nothing.
    if (want) {
        input = held;
        raised = true;
    } else if (raised) {
        input = neutral;
        raised = false;
    }
}

}  // namespace

int TouchControlSet::StoredControllerType() {
    const int type = Prefs::GetInt(kTypeKey, Arrows);
    if (type == Arrows || type == Wheel || type == Tilt) return type;
    Log(std::string(kTypeKey) + " holds " + std::to_string(type) +
        ", which is no controller type (0 arrows, 1 steering wheel, 2 tilt): the arrows are used");
    return Arrows;
}

float TouchControlSet::StoredSensitivity(const char* key) {
    const float s = Prefs::GetFloat(key, 0);
    // NaN fails both comparisons and is replaced by 0 below, before the clamp could see it; a
    // stored 0.8 becomes 0.5. The lower end also protects WheelMaxAngle: at -0.5 its divisor is
    // still 0.25, giving 1200 degrees, while a little below -0.66 it would reach zero.
    if (s >= -0.5f && s <= 0.5f) return s;
    const float used = std::isnan(s) ? 0.0f : mathf::Clamp(s, -0.5f, 0.5f);
    Log(std::string(key) + " holds " + Number(s) + ", outside -0.5 to 0.5: " + Number(used) + " is used");
    return used;
}

void TouchControlSet::Configure(const ComponentData& d) {
    if (d.Has("controls")) controls = d.Object("controls");
    if (d.Has("arrowsControllerParent")) arrowsControllerParent = d.Object("arrowsControllerParent");
    if (d.Has("steeringControllerParent")) steeringControllerParent = d.Object("steeringControllerParent");
    if (d.Has("tiltControllerParent")) tiltControllerParent = d.Object("tiltControllerParent");
    if (d.Has("nosPivot")) nosPivot = d.Object("nosPivot");
    d.Read("alwaysShown", alwaysShown);
}

void TouchControlSet::Awake() {
    // Falling back to the own object makes SetShown switch the children instead of the object.
    if (!controls) controls = gameObject;
    gasButton = gameObject->GetComponentInChildren<GasButton>(true);
    brakeButton = gameObject->GetComponentInChildren<BrakeButton>(true);
    handBrakeButton = gameObject->GetComponentInChildren<HandBrakeButton>(true);
    steeringWheel = gameObject->GetComponentInChildren<SteeringWheel>(true);
    tiltSteering = gameObject->GetComponentInChildren<AccelerometerInputSetter>(true);
#ifdef __ANDROID__
    alwaysShown = true;
#endif
    // The setting can only turn this on; any other value keeps what the scene or platform chose.
    if (Prefs::GetInt(kShowKey) == 1) alwaysShown = true;
    // Needs the wheel found above, because its full lock is written straight into it.
    ApplySettings();
    SetShown(alwaysShown);
}

// A stored 0.2 in each setting gives an arrow rate of 2.6, a full lock of about 231 degrees and a
// tilt factor of 1.1.
void TouchControlSet::ApplySettings() {
    ArrowsControlButton::sensitivity = ArrowSensitivity(StoredSensitivity("ArrowSensitivity"));
    if (steeringWheel) steeringWheel->maxAngle = WheelMaxAngle(StoredSensitivity("SteeringWheelSensitivity"));
    AccelerometerInputSetter::sensitivity = TiltSensitivity(StoredSensitivity("TiltSensitivity"));
    SetControllerType(StoredControllerType());
}

void TouchControlSet::SetControllerType(int type) {
    // The type also indexes the three NOS positions below, so another value must not get past
    // here.
    if (type != Arrows && type != Wheel && type != Tilt) return;
    controllerType = type;
    if (arrowsControllerParent) arrowsControllerParent->SetActive(type == Arrows);
    if (steeringControllerParent) steeringControllerParent->SetActive(type == Wheel);
    if (tiltControllerParent) tiltControllerParent->SetActive(type == Tilt);
    if (nosPivot) nosPivot->transform.SetLocalPosition(nosPositions[type]);
}

void TouchControlSet::SetShown(bool on) {
    shown = on;
    if (controls == gameObject) {
        // Hiding its own object would stop this component too: hide what it holds instead.
        for (auto* child : gameObject->transform.children()) child->gameObject->SetActive(on);
    } else if (controls) {
        controls->SetActive(on);
    }
}

// A steering part that was not found counts as steering straight.
float TouchControlSet::TouchSteer() const {
    switch (controllerType) {
        case Arrows:
            return ArrowsControlButton::Steer();
        case Wheel:
            return steeringWheel ? steeringWheel->GetInput() : 0.0f;
        case Tilt:
            return tiltSteering ? tiltSteering->steer : 0.0f;
        default:
            return 0;
    }
}

void TouchControlSet::ResetInputs() {
    if (gasButton) {
        gasButton->input = 0;
        // The direction matters as much as the input: left at kRise, the pedal would climb again
        // from 0 in its next Update.
        gasButton->direction = GasButton::kFall;
        touch::ResetPicture(gasButton->gasSpritePivot);
    }
    GasButton::pressed = false;
    if (brakeButton) {
        brakeButton->held = false;
        touch::ResetPicture(brakeButton->brakeSpritePivot);
    }
    if (handBrakeButton) {
        handBrakeButton->held = false;
        touch::ResetPicture(handBrakeButton->handBrakeSpritePivot);
    }
    // The arrows are looked up here because there can be several. Their held flags go as well as
    // the shared inputs, or the next Update would raise those again.
    for (ArrowsControlButton* a : gameObject->GetComponentsInChildren<ArrowsControlButton>(true))
        a->rpressing = a->lpressing = false;
    ArrowsControlButton::rightInput = ArrowsControlButton::leftInput = 0;
    if (steeringWheel) {
        // A hold left on with the angles zeroed would turn the wheel by the finger's whole angle
        // from up, not by its movement.
        steeringWheel->isHold = false;
        steeringWheel->wheelAngle = steeringWheel->wheelTempAngle = steeringWheel->wheelNewAngle = 0;
        if (steeringWheel->wheelRect) steeringWheel->wheelRect->SetEulerAngles({0, 0, 0});
    }
    brakeRaised_ = handbrakeRaised_ = false;
}

void TouchControlSet::Update() {
    // Only a finger on the screen brings the controls up; the desktop mouse clicks menus.
    bool touchBegan = false;
    int fingers = 0;
    for (const Touch& t : Input::touches()) {
        if (t.mouse) continue;
        ++fingers;
        touchBegan |= t.phase == TouchPhase::Began;
    }
    // Showing takes a touch that began this frame; hiding needs every finger off the screen. The
    // keys come last in the test, so they are read only when the other conditions allow hiding.
    if (!shown && touchBegan) {
        SetShown(true);
    } else if (shown && !alwaysShown && fingers == 0 && Keys{}.driving()) {
        SetShown(false);
    }
}

void TouchControlSet::LateUpdate() {
    VehicleController* c = touch::Car();
    // Without a car there is nothing to write to, and the raised flags wait for the next one.
    if (!c) return;
    const Keys keys;
    if (!shown) {
        // Whatever was still raised goes back; the scene's own key handling drives from here.
        Raise(brakeRaised_, false, 1, 0, c->brakeInput);
        Raise(handbrakeRaised_, false, 1, 0, c->handbrakeInput);
        Raise(boostRaised_, false, NOSButton::kBoostInput, 1, c->boostInput);
        return;
    }
    // Written every frame, so gas needs no raised flag. A pedal at 0.3 with the key axis at 0.6
    // gives 0.6; a negative axis counts as 0 here and brakes below.
    if (gasButton) c->gasInput = std::max(gasButton->input, std::max(keys.vertical, 0.0f));
    // Beyond the threshold the keys replace the touch steering rather than adding to it; at rest
    // they let it through.
    if (std::fabs(keys.horizontal) > kKeyThreshold)
        c->steerInput = mathf::Clamp(keys.horizontal, -1, 1);
    else
        c->steerInput = mathf::Clamp(TouchSteer(), -1, 1);
    const bool brakeHeld = brakeButton && brakeButton->held;
    const float keyBrake = std::max(-keys.vertical, 0.0f);
    // A held pedal brakes fully whatever the keys say; otherwise a vertical axis of -0.4 brakes at
    // 0.4.
    Raise(brakeRaised_, brakeHeld || keyBrake > kKeyThreshold, brakeHeld ? 1.0f : keyBrake, 0, c->brakeInput);
    const bool handHeld = handBrakeButton && handBrakeButton->held;
    const float keyHand = mathf::Clamp01(keys.handbrake);
    // Same rule as the brake: the held lever gives 1, else the key axis limited to 0..1.
    Raise(handbrakeRaised_, handHeld || keyHand > kKeyThreshold, handHeld ? 1.0f : keyHand, 0,
          c->handbrakeInput);
    // Neutral for boost is 1, not 0, the same value NOSButton writes on release.
    Raise(boostRaised_, NOSButton::pressed || keys.nos, NOSButton::kBoostInput, 1, c->boostInput);
}

}  // namespace nl
