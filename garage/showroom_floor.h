#pragma once
// The showroom's floor with its light baked into a picture, drawn unlit on one quad: it fills half the
// screen, and shading it per pixel (glossy, under three lamps) was a third of the garage's frame on a
// software renderer; a grid of lit vertices fine enough to keep the pools round cost the driver a
// millisecond a frame to set up its nine thousand triangles. What the lit floor showed is kept: the key
// light, the pools of the rim lamps and their soft reflections, the glow of the turntable's ring and of the
// wall strips, and the sheen a glossy floor takes on towards the walls.
#include <memory>
#include <vector>

#include "engine/math.h"

namespace nl {

struct Texture;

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

// The light of a square of size metres round the centre in texels x texels (RGBA, rows bottom up),
// laid over it as a plane's UVs run: u along x, v along z, from -size/2 to size/2. Texels of a tenth
// of a metre keep the pools round under bilinear filtering.
std::shared_ptr<Texture> BakedShowroomFloorLight(const ShowroomFloorLook& look, float size, int texels);

}  // namespace nl
