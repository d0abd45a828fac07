/*
 * Holds the scene, map, units and mode flags shared by the whole game, some of which the vehicle
 * controller reads in its physics step.
 */
#include "car/car_hub.h"
#include "engine/units.h"

namespace nl {

std::string CarHub::currentScene;
std::string CarHub::currentMapID;
float CarHub::mileMultiplier = units::kKilometres;
std::string CarHub::currentSpeedUnit = "KPH";
std::string CarHub::currentDistanceUnit = "KM";
bool CarHub::menu = false, CarHub::trafficMode = false, CarHub::driftMode = false,
     CarHub::driftExtremeMode = false, CarHub::dontApplyDownforce = false;

void CarHub::ResetWorld() {
    currentScene.clear();
    currentMapID.clear();
    // The factor and both unit labels belong together; change them as a set.
    mileMultiplier = units::kKilometres;
    currentSpeedUnit = "KPH";
    currentDistanceUnit = "KM";
    menu = trafficMode = driftMode = driftExtremeMode = dontApplyDownforce = false;
}

}  // namespace nl
