#pragma once
// The cabin seen through a car's glass: seats, dashboard, steering wheel, a dark floor and headliner,
// generated from the body's own glasshouse so every car's cabin fits its glass.
#include <memory>

#include "car/car_meshes.h"
#include "engine/math.h"

namespace nl {

struct Mesh;

// Where the cabin's pieces stand, in the body's frame. The driver sits on the left (-x), where the
// car's inside camera is.
struct CabinLayout {
    float driverX = 0;     // centre of the driver's seat and of the wheel
    float frontSeatZ = 0;  // foot of the front backrests
    bool rearBench = false;
    float rearSeatZ = 0;           // foot of the rear backrest, when there is a bench
    float dashZ = 0, dashTop = 0;  // the dashboard's face towards the seats, and its top
    Vec3 wheelCentre;              // the steering wheel's hub
    Vec3 wheelAxis;                // from the hub towards the driver
    float wheelRadius = 0;
};

CabinLayout LayOutCabin(const CarBodyShape& s);
// One mesh, one sub-mesh, toned by vertex colours for the one shared interior material.
std::shared_ptr<Mesh> BuildCarCabinMesh(const CarBodyShape& s);

}  // namespace nl
