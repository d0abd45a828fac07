#include "profile/the_manager.h"

namespace nl {

std::string TheManager::currentScene;
std::string TheManager::currentMapID;
float TheManager::mileMultiplier = 1.0f;
std::string TheManager::currentSpeedUnit = "KPH";
std::string TheManager::currentDistanceUnit = "KM";

void TheManager::ResetWorld() {
    currentScene.clear();
    currentMapID.clear();
    mileMultiplier = 1.0f;
    currentSpeedUnit = "KPH";
    currentDistanceUnit = "KM";
}

}  // namespace nl
