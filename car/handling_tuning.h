#pragma once
// What the vehicle controller's handling reads from content/config/, once, on first use: the helpers'
// constants (handling.json) and the grip of the wheels by ground (surfaces.json). Speeds in km/h,
// angles in degrees, slips as the wheel collider reports them.
#include <string>
#include <vector>

namespace nl {

class Collider;

struct HandlingTuning {
    float handbrakeHeldAbove;     // handbrake input above which the car slides and the rear drive is cut
    float helperMinSpeed;         // km/h; the steering helper and ESP rest below it
    float helperMaxAngle;         // degrees between travel and heading beyond which the helper lets go
    float helperTurnRate;         // share of the angle turned per second per unit of helper strength
    float helperYawDamping;       // yaw damped per second per unit of angular helper strength
    float stabilityMinSpeed;      // km/h; stability control (ESP) above it
    float stabilitySlip;          // rear sideways slip stability control allows
    float stabilityGain;          // counter-yaw per unit of slip beyond it
    float tractionSpinSlip;       // forward slip traction control allows
    float tractionCutRate;        // torque cut per unit of slip beyond it
    float tractionMinShare;       // the least share of torque traction control leaves
    float absMinSpeed;            // km/h; anti-lock braking above it
    float absLockSlip;            // forward slip (below 0: the wheel slower than the road) taken as locking
    float absBrakeShare;          // share of the brake torque left for a locking wheel
    float handbrakeSideGripLoss;  // share of the rear sideways grip the full handbrake takes
    float turboTorqueShare;       // extra torque of a full turbo per unit of turbo strength
};
const HandlingTuning& Handling();

// The grip factor of the wheel's friction on the ground a wheel stands on: by the ground's surface
// name, the terrain's own ground (no surface of the table) or any other ground.
struct WheelGrip {
    std::vector<std::pair<std::string, float>> bySurface;
    float terrain;
    float other;
    float On(const Collider* ground, bool isTerrain) const;
};
const WheelGrip& WheelGrips();

}  // namespace nl
