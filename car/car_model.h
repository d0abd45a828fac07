#pragma once
// A road car's looks without what makes it drive, for scenes that show a car they do not drive with
// its own physics: the race cars (on their own race physics) and the challenge ghost.
#include <string>

namespace nl {

class Scene;
class SceneObject;

// What the model keeps of the car's lamp group "Lights": nothing, or its lamp points as empty objects
// (no flares), so a scene can put lamps of its own where the car has them.
enum class ModelLamps { kNone, kMarkers };

// Spawns "CarPlexas/<carID>_Car" under parent with only what draws and what its looks are fitted by:
// the car record, the parts keeper, the body and its generated shell, the wheel mounts with their rims
// and tyres, the parts mount, the camera points. No rigid body, collider, wheel collider, controller,
// collision dispatcher, sound, particles, shadow or flares: nothing of it reaches the physics. The
// wheel mounts stand still; a caller that drives them gives them a WheelFollower. CarHub::FitStoredLooks
// and FitStockLooks take the model as they take a whole car.
SceneObject* SpawnCarModel(const std::string& carID, SceneObject* parent, Scene& scene, ModelLamps lamps);

}  // namespace nl
