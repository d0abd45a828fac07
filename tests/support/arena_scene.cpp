/*
 * The resets run before the load, so they clear what an earlier test left and not what the new
 * scene sets up; the scene must hold an ArenaManager.
 */
#include "support/arena_scene.h"

#include "arena/arena_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/platform/adverts.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl::test {

Scene& LoadArena(GameLoop& loop) {
    Time::Reset();
    loop.Reset();
    Physics::Reset();
    PhysicsMaterials::Reset();
    Adverts::Reset();
    Scene& scene = SceneManager::LoadSceneNow("Arena");
    scene.FindComponent<ArenaManager>()->readInput = false;
    return scene;
}

}  // namespace nl::test
