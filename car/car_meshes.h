#pragma once
// Car bodies, rims and tyres generated from the shape parameters in a car's or part's content, and the
// components that put them on screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

struct Mesh;
class Material;
class WheelCollider;

// The proportions of a car body, metres. z runs from the rear bumper (-length/2) to the nose.
struct CarBodyShape {
    float length = 4.3f, width = 1.8f;
    float groundClearance = 0.18f;
    float bodyHeight = 0.62f;  // sill to the top of the waist line
    float noseHeight = 0.45f;  // top of the nose above the sill
    float tailHeight = 0.58f;  // top of the tail above the sill
    float cabinHeight = 0.5f;  // roof above the waist line
    float cabinLength = 2.0f;  // at the waist line
    float roofLength = 1.2f;
    float cabinOffset = -0.2f;  // z of the cabin's centre
    float roofWidth = 0.78f;    // roof width as a share of the body width
    float chamfer = 0.08f;
    bool spoiler = false;
    // Wheel arches: the axles at z = +-wheelbase/2, wheel centres wheelRadius above the ground. A
    // wheelbase of 0 leaves the sides plain.
    float wheelbase = 0;
    float wheelRadius = 0.32f;
};

// Sub-meshes of a generated body, in order.
enum CarBodyPart {
    kBodyPaint,
    kHood,
    kRoof,
    kWindows,
    kSideBackWindows,
    kTailLights,
    kHeadLamps,
    kTrim,
    kSpoiler,
    kCarBodyPartCount
};

std::shared_ptr<Mesh> BuildCarBodyMesh(const CarBodyShape& s);
// A rim along the x axis: barrel, hub and spokes (two sub-meshes: rim, brake disk).
std::shared_ptr<Mesh> BuildRimMesh(float radius, float width, int spokes, float spokeWidth, float dish);
// A tyre along the x axis: tread and sidewalls around a rim of rimRadius.
std::shared_ptr<Mesh> BuildTireMesh(float outerRadius, float rimRadius, float width);

// Makes a MeshRenderer with the generated body of the car and its shared materials.
// {"type": "CarBody", "length": 4.3, ..., "brakeLightMaterial": "BrakeLightMaterials/010"}
class CarBody : public Component {
public:
    CarBodyShape shape;
    void Configure(const ComponentData& d) override;
};

// Makes a MeshRenderer with a generated rim or tyre.
// {"type": "WheelMesh", "kind": "rim", "radius": 0.3, "width": 0.22, "spokes": 5}
class WheelMesh : public Component {
public:
    std::string kind = "rim";
    float radius = 0.3f, width = 0.22f, rimRadius = 0.25f, spokeWidth = 0.05f, dish = 0.03f;
    int spokes = 5;
    void Configure(const ComponentData& d) override;
};

// Keeps a visible wheel on the pose of the wheel collider of its axle (the physics model runs one
// collider per axle; the four visible wheels share them), offset sideways by its own side.
class WheelFollower : public Component {
public:
    WheelCollider* wheel = nullptr;
    float side = 0;  // local x of this wheel relative to the collider
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
