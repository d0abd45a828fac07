#pragma once
// Controller of the "Arena" scene, a test ground that only needs the car: flat tarmac with a long
// straight lit by street lamps, a ramp, walls, a few moving props and an off-road terrain patch with
// sand. It builds the profile's current car at carPosition, drives it from the input axes, cycles the
// camera on the camera key and keeps a small HUD (speed, gear, camera mode, controls) up to date.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "props/nitro_look.h"

namespace nl {

class SceneObject;
class Scene;
class ParticleSystem;
class UiLabel;
class UiSprite;
class RoadReset;
struct RoadPose;

class ArenaManager : public Component {
public:
    SceneObject* carPosition = nullptr;
    SceneObject* hud = nullptr;  // the HUD root ("Arena/Hud"); may be absent
    // Off when a tool drives the car itself (cartest, benchmarks).
    bool readInput = true;

    // ---- HUD (each may be absent) ----
    UiLabel* speedLabel = nullptr;   // "Speedometer/Speed"
    UiLabel* unitLabel = nullptr;    // "Speedometer/Unit"
    UiLabel* gearLabel = nullptr;    // "Speedometer/Gear"
    UiLabel* cameraLabel = nullptr;  // "Help/Camera"

    // ---- Nitro: the flame, the blur and the gauge ("Nitro/Fill", "Nitro/Label") (arena_nitro.cpp) ----
    NitroGauge nitroGauge;
    void SetUpNitro();
    void PressNitro(bool held);
    void UpdateNitroGauge();

    // ---- Exhaust: the car's "Exhaust" particles puff harder with the gas ----
    ParticleSystem* exhaust = nullptr;
    float exhaustIdleRate = 6, exhaustFullRate = 70;      // puffs per second
    float exhaustIdleSpeed = 1.2f, exhaustFullSpeed = 4;  // m/s out of the pipe

    // Next vehicle camera mode (the camera key).
    void CycleCamera();
    // Stops and restarts the game clock and the sounds (the pause key, or "call TogglePause"), and
    // shows the pause panel with its buttons.
    void TogglePause();
    bool paused = false;
    SceneObject* pausePanel = nullptr;  // "Pause" in the HUD
    // Puts the car back on the road (the reset key, the pause panel's button, "call ResetCar").
    void ResetCar();
    RoadReset* roadReset = nullptr;
    // The controls into the car: the axes and keys (arena_controls.cpp).
    void ReadDriverInput();
    // The world's sound setting, and the sounds held while paused (arena_sound.cpp).
    static void StartSound();
    static void PauseSound(bool paused);
    void UpdateHud();
    void UpdateExhaust();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void ReportTelemetry(Telemetry& row) override;
    void Configure(const ComponentData& d) override;

private:
    bool nitroHeld_ = false;
};

// The arena's ground plan, shared by the scene builder, the car test and the benchmarks.
namespace arena {
inline constexpr float kStraightStart = -100, kStraightEnd = 6100;  // z of the straight's ends, m
inline constexpr float kStraightWidth = 60;
inline constexpr float kPadZ = 100;  // the pad spans z from -kPadZ to kPadZ, x from -120 to 120
// The straight's street lamps ("Arena/Scenery") and their pools end before this z; the ground and walls
// are drawn in fine tiles up to it, so each tile's draw takes only the lamps above it.
inline constexpr float kLampsUntil = 650;
inline constexpr float kTerrainX = -200, kTerrainZ = -40, kTerrainSize = 80;  // patch corner and side
// Sand covers the patch's half nearer -x (kSandSurface); the rest is dirt (kDirtSurface).
// Builds the ground, walls, ramp and terrain into scene; returns the car's spawn point.
SceneObject* BuildGround(Scene& scene);
// The arena's road for a car at a point: the centre line of the pad and the straight, facing north.
bool RoadAt(const Vec3& near, RoadPose& pose);
// Adds the lamps, props and markings ("Arena/Scenery") and the HUD ("Arena/Hud"); returns the HUD.
SceneObject* BuildScenery(Scene& scene);

// The HUD's gear text: "R" in reverse, else its number from 1. (The speed is units::SpeedText.)
std::string GearText(int currentGear, int direction);
// The vehicle camera's mode as the HUD names it ("CHASE", "FIRST PERSON", ...).
const char* CameraModeName(int mode);
}  // namespace arena

}  // namespace nl
