/*
 * Holds the storage for the world's shared pointers and sets them back to null together. Reset
 * destroys nothing they point to, and a pointer added here needs its own line there, or it would
 * outlive its scene.
 */
#include "world/world_hub.h"

namespace nl {

MenuController* WorldHub::menuController = nullptr;
DrivingHud* WorldHub::drivingHud = nullptr;
Camera* WorldHub::mainGamePlayCam = nullptr;
SceneObject* WorldHub::currentEventParent = nullptr;
SceneObject* WorldHub::cinematicCameraPositionsParent = nullptr;
SceneObject* WorldHub::mapChallengeInfoParent = nullptr;
UiLabel* WorldHub::mapChallengeBetLabel = nullptr;
UiLabel* WorldHub::mapChallengeNameLabel = nullptr;

void WorldHub::Reset() {
    menuController = nullptr;
    drivingHud = nullptr;
    mainGamePlayCam = nullptr;
    currentEventParent = nullptr;
    cinematicCameraPositionsParent = nullptr;
    mapChallengeInfoParent = nullptr;
    mapChallengeBetLabel = mapChallengeNameLabel = nullptr;
}

}  // namespace nl
