#pragma once
// The on-screen driving controls as a whole ("Controls/TouchControls"): the pedals, handbrake, NOS
// and repair buttons and one steering set, arrows (0), steering wheel (1) or tilt (2), chosen by the
// stored "CurrentControllerType", with the sensitivities of the stored settings.
//
// Phones and tablets show them all the time, as does the desktop when the setting
// "ShowTouchControls" is 1; otherwise they appear when a touch (or a mouse press) arrives and hide
// again while the keyboard or a game controller drives. Both drive at once: while the controls show,
// what they hold is merged into the car's inputs after every scene's own key handling (LateUpdate),
// the keys winning the steering and the stronger of the two the pedals.
#include <array>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;
class GasButton;
class BrakeButton;
class HandBrakeButton;
class SteeringWheel;
class AccelerometerInputSetter;

class TouchControlSet : public Component {
public:
    enum Type { Arrows = 0, Wheel = 1, Tilt = 2 };

    SceneObject* controls = nullptr;  // shown and hidden as a whole; the own object when unset
    SceneObject* arrowsControllerParent = nullptr;
    SceneObject* steeringControllerParent = nullptr;
    SceneObject* tiltControllerParent = nullptr;
    SceneObject* nosPivot = nullptr;  // moved out of the way of each steering set
    std::array<Vec3, 3> nosPositions{Vec3{0, 0, 0}, Vec3{0, 40, 0}, Vec3{0, -100, 0}};
    int controllerType = Arrows;
    bool alwaysShown = false;
    bool shown = false;

    // What was found below (each may be absent).
    GasButton* gasButton = nullptr;
    BrakeButton* brakeButton = nullptr;
    HandBrakeButton* handBrakeButton = nullptr;
    SteeringWheel* steeringWheel = nullptr;
    AccelerometerInputSetter* tiltSteering = nullptr;

    // The stored settings. A controller type other than 0, 1 or 2 gives the arrows, a sensitivity
    // outside -0.5..0.5 the nearest end of it (0 for one that is not a number), each with a log line
    // naming the key; the stored value is left as it is.
    static int StoredControllerType();
    static float StoredSensitivity(const char* key);
    // Sensitivities from the stored settings s: arrows (s x 1.5 + 1) x 2, the wheel's full lock
    // 300 / (s x 1.5 + 1) degrees, tilt s x 1.5 + 0.8.
    static float ArrowSensitivity(float s) { return (s * 1.5f + 1) * 2; }
    static float WheelMaxAngle(float s) { return 300 / (s * 1.5f + 1); }
    static float TiltSensitivity(float s) { return s * 1.5f + 0.8f; }

    // Reads the controller type and the three sensitivities from the store and applies them.
    void ApplySettings();
    // Shows the set of a type and hides the others; another value changes nothing.
    void SetControllerType(int type);
    void SetShown(bool on);
    // The steering the shown set asks for (-1..1).
    float TouchSteer() const;
    // Neutral inputs: every control let go where it stands (the gas pedal's input to 0 and falling,
    // the arrows, the wheel, the brake and the handbrake released, their pictures back at rest), as
    // if each finger had lifted, so nothing held before a pause or a challenge start drives on after.
    void ResetInputs();

    // Fields: "controls", "arrowsControllerParent", "steeringControllerParent", "tiltControllerParent",
    // "nosPivot" (object paths), "alwaysShown".
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Inputs this component raised for a held control or key, to put back once nothing holds them.
    bool brakeRaised_ = false, handbrakeRaised_ = false, boostRaised_ = false;
};

}  // namespace nl
