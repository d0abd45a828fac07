#pragma once
// What the car knows of the camera that follows it: the car assembly points it at the car, sets its
// chase distance and height, and the boost widens its chase field of view. The camera itself is
// controls/VehicleCamera.
#include "engine/component.h"

namespace nl {

class SceneObject;
class VehicleController;

class CarCamera : public Component {
public:
    int mode = 0;                                // VehicleCamera::Mode
    float minimumFOV = 55, maximumFOV = 72;      // chase range, widened while NOS runs
    float distance = 6;                          // chase distance
    float height = 2;                            // chase height above the car
    float templateHeight = 2;                    // the chase height as authored, before the player's setting
    VehicleController* carController = nullptr;  // the followed car's controller

    // Follows that car (its direct child "c" or the car itself); nullptr stops following.
    virtual void SetTarget(SceneObject* car) = 0;
    // Stores the mode and resets the camera for it.
    virtual void ChangeMode(int newMode) = 0;
    // A jolt of a crash: the picture jumps by up to strength metres and settles in a moment.
    virtual void Shake(float strength) {}
};

}  // namespace nl
