#pragma once
// Single-purpose cameras: an orbiting aerial view, a fixed camera that keeps its gaze on a target, a
// mouse orbit camera, a free-fly camera, and the minimap and mirror cameras' material switches.
#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Material;
class Transform;

// Circles a target at an offset, looking at it.
class ArielCam : public Component {
public:
    Vec3 Offset{0, 20, -30};
    float InitialAngle = 0;  // degrees
    float OrbitSpeed = 10;   // degrees per second
    Transform* Target = nullptr;
    float orbitAngle = 0;
    void Start() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Stays where it is and turns to look at its target.
class StaticCam : public Component {
public:
    bool TrackTarget = true;
    Transform* target = nullptr;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Orbits a target with the pointer, pitch kept within its limits.
class CFMMouseOrbit : public Component {
public:
    Transform* target = nullptr;
    float distance = 10;
    Vec3 targetOffset;
    float xSpeed = 250, ySpeed = 120;
    int yMinLimit = -20, yMaxLimit = 80;
    float x = 0, y = 0;  // yaw and pitch, degrees
    void Start() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// A desktop free-fly camera on keyboard and mouse. The cursor is not locked: the platform layer has no
// cursor lock yet.
class Camera_Flyby : public Component {
public:
    float cameraSensitivity = 400;
    float climbSpeed = 100;
    float normalMoveSpeed = 100;
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 4;
    float rotationX = 0, rotationY = 0;
    void Update() override;
    void Configure(const ComponentData& d) override;
};

// Lights the minimap screen while the minimap camera runs, darkens it when it stops.
class GpsCam : public Component {
public:
    std::shared_ptr<Material> MiniMapMaterial;
    Color MiniMapOffColor{0, 0, 0, 1};
    Color MiniMapOnColor{0.5f, 0.5f, 0.5f, 1};
    Transform* target = nullptr;  // copied every frame when set
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

// The same for the rear-view mirror.
class MirrorCam : public Component {
public:
    std::shared_ptr<Material> RearViewMaterial;
    Color RearViewOffColor{0, 0, 0, 1};
    Color RearViewOnColor{0.5f, 0.5f, 0.5f, 1};
    Transform* target = nullptr;
    int lastFramesRendered = 0;  // frames rendered after the switch turned off (tests, renderer)
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
