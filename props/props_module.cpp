/*
 * Enters the props components in the engine's registry, each under a string equal to its class
 * name, and ties the lifetime of the lamp flares' camera pointer to the car's pieces.
 */
#include "props/props_module.h"

#include "car/car_hub.h"
#include "engine/component_registry.h"
#include "props/lamp_effects.h"
#include "props/mesh_from_height_map.h"
#include "props/movers.h"
#include "props/props_hub.h"
#include "props/road_reset.h"
#include "props/scene_utilities.h"
#include "props/smash_debris.h"

namespace nl {

// The hub is given the address of the camera pointer, not its present value, so a camera assigned
// after this call is covered too.
void RegisterPropsModule() {
    // The fade camera may be the car's camera: it is let go with the car's pieces.
    CarHub::ForgetWithCarPieces(&PropsHub::cameraPosition);
    // Class and string are given separately: renaming a class does not change its registered name,
    // and a new component needs a line of its own here.
    ComponentRegistry::Register<PlatformMover>("PlatformMover");
    ComponentRegistry::Register<HammerMover>("HammerMover");
    ComponentRegistry::Register<RigidbodyRotator>("RigidbodyRotator");
    ComponentRegistry::Register<RotateSceneObject>("RotateSceneObject");
    ComponentRegistry::Register<BasicTurner>("BasicTurner");
    ComponentRegistry::Register<bomsphere>("bomsphere");
    ComponentRegistry::Register<FrontLens>("FrontLens");
    ComponentRegistry::Register<RearLensFlare>("RearLensFlare");
    ComponentRegistry::Register<ExhaustParticleSpawner>("ExhaustParticleSpawner");
    ComponentRegistry::Register<SmashDebris>("SmashDebris");
    ComponentRegistry::Register<TimedDestroyer>("TimedDestroyer");
    ComponentRegistry::Register<TimedDestroyerMultiple>("TimedDestroyerMultiple");
    ComponentRegistry::Register<SpawnOnCreation>("SpawnOnCreation");
    ComponentRegistry::Register<DisableObjectButton>("DisableObjectButton");
    ComponentRegistry::Register<LayerEditor>("LayerEditor");
    ComponentRegistry::Register<MeshShadowEditor>("MeshShadowEditor");
    ComponentRegistry::Register<MeshFromHeightMap>("MeshFromHeightMap");
    ComponentRegistry::Register<RoadReset>("RoadReset");
}

}  // namespace nl
