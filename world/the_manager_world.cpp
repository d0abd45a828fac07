/*
 * Defines the world's shared units and mode flags and puts them, along with the world hub's
 * pointers, back to their starting values in one call.
 */
#include "profile/the_manager.h"
#include "world/world_hub.h"

namespace nl {

std::string TheManager::currentScene;
std::string TheManager::currentMapID;
float TheManager::mileMultiplier = 1.0f;
std::string TheManager::currentSpeedUnit = "KPH";
std::string TheManager::currentDistanceUnit = "KM";
bool TheManager::menu = false, TheManager::trafficMode = false, TheManager::driftMode = false,
     TheManager::driftExtremeMode = false, TheManager::dontApplyDownforce = false;

// The values set here repeat the initialisers above, so a changed default must be changed in both
// places.
void TheManager::ResetWorld() {
    WorldHub::Reset();
    currentScene.clear();
    currentMapID.clear();
    mileMultiplier = 1.0f;
    currentSpeedUnit = "KPH";
    currentDistanceUnit = "KM";
    menu = trafficMode = driftMode = driftExtremeMode = dontApplyDownforce = false;
}

}  // namespace nl
