#pragma once
// Keeps the car in the world: the reset button puts it back on its wheels, and a car that has fallen
// out of the map, left its bounds or lain on its roof or stuck for a while is put back on the nearest
// road, facing along it. Kept apart so a shared bounds-and-reset component can replace it.
#include "engine/math.h"

namespace nl {

class MenuController;
class SceneObject;

// Puts the car (its body too) at a pose.
void TeleportCar(SceneObject* car, const Vec3& position, const Quat& rotation);

class RoadReset {
public:
    explicit RoadReset(MenuController& mc) : mc_(mc) {}
    float stuckSeconds = 0;
    int automaticResets = 0;
    float stuckLimit = 5;  // seconds upside down or wedged before the automatic reset

    // The reset button: upright, 3 m higher, spin stopped, only when touching something or on the wheels.
    void ResetCar();
    // Back onto the nearest road, facing along it (the way closer to the car's heading).
    void PutOnNearestRoad();
    // Each frame: checks for a car lost or stuck.
    void Update(float dt);

private:
    MenuController& mc_;
    float lastResetTime_ = -100;
    Vec3 lastResetAt_;
    int repeats_ = 0;
};

}  // namespace nl
