#pragma once
// The cabin seen through a car's glass and from the driver's seat: seats, dashboard, steering wheel,
// the windscreen's pillars and mirror, a dark floor and headliner, generated from the body's own
// glasshouse so every car's cabin fits its glass; the instruments and a cabin lamp for the inside view.
#include <array>
#include <memory>

#include "car/car_meshes.h"
#include "engine/component.h"
#include "engine/math.h"

namespace nl {

struct Mesh;
class SceneObject;
class Transform;
class VehicleController;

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
// The x of the speed dial (left) and the rev dial (right) on the instrument hood.
std::array<float, 2> DialCentres(const CabinLayout& c);
// One mesh, one sub-mesh, toned by vertex colours for the one shared interior material.
std::shared_ptr<Mesh> BuildCarCabinMesh(const CarBodyShape& s);
// The instruments on the hood before the driver, drawn glowing (material "Misc/CarDashLights").
std::shared_ptr<Mesh> BuildCarDashLightsMesh(const CarBodyShape& s);
// The cabin as the driver sees it at night: the glowing instruments and a dim lamp under the roof
// that the interior takes while they are on (made under the car's cabin on first use). With no car,
// only the interior's lamp is given back.
void ShowCabinLights(SceneObject* car, bool on);

// Turns the instruments' needles to the car's speed and revs each frame.
class DashNeedles : public Component {
public:
    VehicleController* car = nullptr;
    Transform* speedNeedle = nullptr;
    Transform* revNeedle = nullptr;
    void LateUpdate() override;
};

}  // namespace nl
