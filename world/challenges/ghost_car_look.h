#pragma once
// What the ghost of a best run looks like: the player's car as a soft cyan glow, light added to the
// night rather than a solid body, with no shadow and no lamps, so it reads in the dark and is never
// taken for a real car in the way.
#include <memory>
#include <string>

namespace nl {

class Material;
class Scene;
class SceneObject;

// The one glow every part of a ghost car is drawn with.
std::shared_ptr<Material> GhostGlow();

// Spawns the ghost car "GhostCar": the model of carID (the starting car when carID names none; a plain
// body and glasshouse when there is no car model at all) with every surface in GhostGlow.
SceneObject* SpawnGhostCar(Scene& scene, const std::string& carID);

}  // namespace nl
