#include "world/world_hub.h"

namespace nl {

MenuController* WorldHub::menuController = nullptr;
Camera* WorldHub::mainGamePlayCam = nullptr;
SceneObject* WorldHub::currentEventParent = nullptr;

void WorldHub::Reset() {
    menuController = nullptr;
    mainGamePlayCam = nullptr;
    currentEventParent = nullptr;
}

}  // namespace nl
