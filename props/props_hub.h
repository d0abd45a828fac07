#pragma once
// The hub's props section: the camera the lamp flares fade by.
#include "car/car_hub.h"

namespace nl {

class Transform;

struct PropsHub : CarHub {
    // Set by each scene's set-up, cleared on every reset and when the car piece it points into goes.
    static Transform* cameraPosition;
    static void ResetProps();
};

}  // namespace nl
