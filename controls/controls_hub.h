#pragma once
// The hub's controls section: what the NOS button hands to the camera and the world while a boost
// runs, whether it blurs the picture, and the world's tyre behaviour the handbrake re-applies. The
// effects it switches (the NOS light and the motion blur) are the car's (CarHub), set by each scene.
#include "car/car_hub.h"

namespace nl {

struct ControlsHub : CarHub {
    static bool boosting;  // the NOS button started a boost with enough NOS and gas
    static float lastFov;  // the driving camera's field of view when that boost began
    // The NOS button turns on the scene's motion blur (CarHub::motionBlurEffect) when there is one.
    static bool useBlurEffect;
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
