#pragma once
// Controller of the "Arena" scene, a test ground that only needs the car: flat tarmac with a long
// straight, a ramp, walls and an off-road terrain patch with sand. It builds the profile's current
// car at carPosition and drives it from the input axes.
#include "engine/component.h"

namespace nl {

class SceneObject;
class Scene;

class ArenaManager : public Component {
public:
    SceneObject* carPosition = nullptr;
    // Off when a tool drives the car itself (cartest, benchmarks).
    bool readInput = true;

    void Awake() override;
    void Update() override;
    void ReportTelemetry(Telemetry& row) override;
    void Configure(const ComponentData& d) override;
};

// The arena's ground plan, shared by the scene builder, the car test and the benchmarks.
namespace arena {
inline constexpr float kStraightStart = -100, kStraightEnd = 6100;  // z of the straight's ends, m
inline constexpr float kStraightWidth = 60;
inline constexpr float kTerrainX = -200, kTerrainZ = -40, kTerrainSize = 80;  // patch corner and side
// Sand covers the patch's half nearer -x (texture layer 0); the rest is dirt (layer 1).
// Builds the ground, walls, ramp and terrain into scene; returns the car's spawn point.
SceneObject* BuildGround(Scene& scene);
}  // namespace arena

// Registers the "Arena" scene and its controller.
void RegisterArena();

}  // namespace nl
