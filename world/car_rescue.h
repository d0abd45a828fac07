#pragma once
// Keeps the car in the world, on top of the shared back-on-the-road component (props/RoadReset) that
// the world puts on the car with the map's roads: the reset button puts the car back on its wheels; a
// car lost (out of the walls, not finite), sunk or held fast for a while goes back onto the nearest
// road, facing along it, and onto the next stretch of road when the same spot keeps holding it.
#include "engine/math.h"

namespace nl {

struct WorldState;
class SceneObject;
class RoadReset;
struct RoadPose;

// Puts the car (its body too) at a pose; a placed car is in no jump until it stands on its wheels again
// (placed false: a nudge the car drives on through, such as the lift back onto the hills).
void TeleportCar(SceneObject* car, const Vec3& position, const Quat& rotation, bool placed = true);

class CarRescue {
public:
    explicit CarRescue(WorldState& world) : world_(world) {}
    float stuckSeconds = 0;
    int automaticResets = 0;
    float stuckLimit = 5;            // seconds wedged or sunk before the automatic reset
    RoadReset* roadReset = nullptr;  // the car's shared component (made on attach)

    // Puts the shared component on the car, answering its roads from the map.
    void Attach(SceneObject* car);
    // The reset button: upright, 3 m higher, spin stopped, only when touching something or on the wheels.
    void ResetCar();
    // Back onto the nearest road, facing along it (the way closer to the car's heading).
    void PutOnNearestRoad();
    // The road pose for a car near a point (moved on along the road when reset at the same spot again).
    bool RoadNear(const Vec3& near, RoadPose& pose);
    // Each frame: checks for a car lost or stuck, and keeps it on top of the countryside's hills.
    void Update(float dt);
    // The countryside's height map is a surface with nothing below it, and a car's body holds less
    // firmly against its triangles than against the solid ground blocks: pressed in by a hard landing,
    // it would slip through once the middle of its body went under. A car sunk this far below the
    // surface is lifted back onto it, its fall stopped.
    float terrainSinkLimit = 0.3f;
    int terrainLifts = 0;
    void KeepAboveTerrain();

private:
    WorldState& world_;
    float lastResetTime_ = -100;
    Vec3 lastResetAt_;
    int repeats_ = 0;
};

}  // namespace nl
