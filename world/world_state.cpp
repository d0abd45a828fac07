/*
 * Looks up the player's car, treating a destroyed one as absent.
 */
#include "world/world_state.h"

#include "engine/scene_object.h"
#include "hub/the_manager.h"

namespace nl {

SceneObject* WorldState::Car() const {
    SceneObject* c = TheManager::carObject;
    return c && !c->destroyed() ? c : nullptr;
}

}  // namespace nl
