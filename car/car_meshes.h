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
    bool rearSeats = true;  // a rear bench in the cabin, where the glasshouse leaves room for one
};

// The glass over the waist as the body draws it: the windscreen rises from the foot at front to the
// roof's edge at roofFront, the rear window from back to roofBack, the side glass from +-halfWidth at
// the waist to +-roofHalfWidth at the roof.
struct Glasshouse {
    float waist = 0, roof = 0;          // heights of the waist line and of the roof
    float front = 0, back = 0;          // z of the glass's foot at the waist
    float roofFront = 0, roofBack = 0;  // z of the roof's edges
    float halfWidth = 0, roofHalfWidth = 0;
    explicit Glasshouse(const CarBodyShape& s);
    float Share(float y) const;  // 0 at the waist, 1 at the roof
    float FrontAt(float y) const;
    float BackAt(float y) const;
    float HalfWidthAt(float y) const;
};

// A lamp's lens on an end of the body, on the +x side (the -x lamp is its mirror): its x and y extent
// on the end's face and the z of its face, just proud of the body. A dark bezel kLampBezel wider on
// every side frames it, so the lens reads as a lamp on any paint.
struct LampLens {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z = 0;
};
constexpr float kLampBezel = 0.022f;
LampLens HeadLampLens(const CarBodyShape& s);
LampLens TailLampLens(const CarBodyShape& s);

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
enum class RimStyle { kSpokes, kMulti, kMesh, kDish };
// A rim along the x axis: barrel, hub and spokes (two sub-meshes: rim, brake disk).
std::shared_ptr<Mesh> BuildRimMesh(float radius, float width, int spokes, float spokeWidth, float dish,
                                   RimStyle style = RimStyle::kSpokes);
// Fitted body parts over a car's deck, in the car's frame; one sub-mesh of paint, one of dark trim.
// A hood: a raised panel ("bulge"), a scoop with an opening ("scoop") or twin vents ("vents") on the
// deck from z0 (height y) to z1 (height yFront), width w. A spoiler: a wing ("wing"), a tall wing ("gt") or a
// lip
// ("lip") at the tail z, over the deck at height y, width w.
std::shared_ptr<Mesh> BuildHoodMesh(const std::string& style, float z0, float z1, float y, float w,
                                    float yFront);
std::shared_ptr<Mesh> BuildSpoilerMesh(const std::string& style, float z, float y, float w);

// Makes a MeshRenderer with a generated hood or spoiler painted with the car's hood or spoiler paint.
// {"type": "BodyPartMesh", "kind": "hood", "style": "scoop", "z0": 0.6, "z1": 1.6, "y": 0.8, "width": 1.7}
class BodyPartMesh : public Component {
public:
    std::string kind = "hood", style;
    float z0 = 0, z1 = 1, y = 0.8f, yFront = 0.8f, width = 1.6f;
    void Configure(const ComponentData& d) override;
};
// A tyre along the x axis: tread and sidewalls around a rim of rimRadius.
std::shared_ptr<Mesh> BuildTireMesh(float outerRadius, float rimRadius, float width);

// Makes a child "Shell" with a MeshRenderer of the generated body of the car and its shared materials
// (a child, so the stance can lower the body and leave the colliders where they are), and under it a
// "Cabin" with the interior seen through the glass ("rearSeats": false for a two-seater).
// {"type": "CarBody", "length": 4.3, ..., "brakeLightMaterial": "BrakeLightMaterials/010"}
class CarBody : public Component {
public:
    CarBodyShape shape;
    void Configure(const ComponentData& d) override;
};

// The proportions a CarBody's fields give; a wrong field or a shape no car has throws ContentError.
void ReadCarBodyShape(const ComponentData& d, CarBodyShape& shape);
// The body shape of the road car "CarPlexas/<carID>_Car" (its "Body" child's CarBody), read without
// spawning the car.
CarBodyShape LoadCarBodyShape(const std::string& carID);

// Makes a MeshRenderer with a generated rim or tyre. A rim's style is "spokes" (straight spokes),
// "multi" (pairs of thin spokes), "mesh" (crossed spokes, a lattice) or "dish" (a flat face with vents).
// {"type": "WheelMesh", "kind": "rim", "style": "spokes", "radius": 0.3, "width": 0.22, "spokes": 5}
class WheelMesh : public Component {
public:
    std::string kind = "rim";
    std::string style = "spokes";
    float radius = 0.3f, width = 0.22f, rimRadius = 0.25f, spokeWidth = 0.05f, dish = 0.03f;
    int spokes = 5;
    void Configure(const ComponentData& d) override;
};

// Keeps a visible wheel on the pose of the wheel collider of its axle (the physics model runs one
// collider per axle; the four visible wheels share them), offset sideways by its own side.
class WheelFollower : public Component {
public:
    WheelCollider* wheel = nullptr;
    float side = 0;    // local x of this wheel relative to the collider
    float camber = 0;  // degrees the wheel leans, top in (the stance; the collider stays upright)
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
