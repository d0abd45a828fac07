#pragma once
// The showroom's floor with its light baked into the vertex colours, drawn unlit: it fills half the
// screen, and shading it per pixel (glossy, under three lamps) was a third of the garage's frame on a
// software renderer. What the lit floor showed is kept: the key light, the pools of the rim lamps and
// their soft reflections, the glow of the turntable's ring and of the wall strips, and the sheen a
// glossy floor takes on towards the walls.
#include <memory>
#include <vector>

#include "engine/math.h"

namespace nl {

struct Mesh;

struct ShowroomLamp {
    Vec3 position;
    Color color;  // times intensity
    float range;
};

struct ShowroomFloorLook {
    Color base;         // the floor's own colour
    Color ambient;      // the sky ambient, as an upward face takes it
    Vec3 keyDirection;  // the directional light's travel (down is negative y)
    Color key;          // its colour times intensity
    std::vector<ShowroomLamp> lamps;
    float ringRadius = 0;  // the turntable's glowing edge
    Color ring;            // its colour times intensity
    float wallHalf = 12;   // the walls stand this far out from the centre
    Color wallStrip;       // the strips along the walls, near the floor
};

// The floor's light at a point of it (linear colour), the bake's one formula.
Color FloorLightAt(const ShowroomFloorLook& look, float x, float z);

// The floor: a square of size metres round the centre in cells x cells, each vertex with its light
// (cells of half a metre keep the pools round).
std::shared_ptr<Mesh> BakedShowroomFloor(const ShowroomFloorLook& look, float size, int cells);

}  // namespace nl
