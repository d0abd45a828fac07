/*
 * Holds one shared camera transform pointer, which ResetProps sets to null.
 */
#include "props/props_hub.h"

namespace nl {

Transform* PropsHub::cameraPosition = nullptr;

void PropsHub::ResetProps() { cameraPosition = nullptr; }

}  // namespace nl
