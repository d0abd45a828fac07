#include "profile/the_manager.h"

namespace nl {

Transform* TheManager::cameraPosition = nullptr;

void TheManager::ResetProps() { cameraPosition = nullptr; }

}  // namespace nl
