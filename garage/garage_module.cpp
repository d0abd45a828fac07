/*
 * Hooks the garage into the program by registering its scene.
 */
#include "garage/garage_module.h"

#include "garage/garage_scene.h"

namespace nl {

void RegisterGarageModule() { RegisterGarageScene(); }

}  // namespace nl
