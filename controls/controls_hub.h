#pragma once
// The hub's controls section: what the NOS button hands to the camera and the world while a boost
// runs, the effects it switches (absent unless a scene sets them), and the world's tyre behaviour
// the handbrake re-applies.
#include "car/car_hub.h"

namespace nl {

class SceneObject;
class MotionBlurEffect;

struct ControlsHub : CarHub {
    static bool boosting;       // the NOS button started a boost with enough NOS and gas
    static float lastFov;       // the driving camera's field of view when that boost began
    static bool useBlurEffect;  // the boost turns on the camera's motion blur (off unless a scene asks)
    // Set by a scene's set-up; cleared when the controls of that scene go, and by ResetControls.
    static MotionBlurEffect* motionBlurEffect;
    static SceneObject* nosLightEffectParent;
    // Re-applies the tyre behaviour of the current drift mode to the car's front and rear wheels.
    // The world fills it in (its HUD owns the drift and grip tyre settings); empty: the car's own
    // use of driftMode is all that changes.
    static void (*applyTyreBehaviour)();
    static void ApplyTyreBehaviour() {
        if (applyTyreBehaviour) applyTyreBehaviour();
    }
    static void ResetControls();
};

}  // namespace nl
