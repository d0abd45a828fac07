#pragma once
// Layer numbers by name, and moving a hierarchy to a layer.
//
// An object's layer (SceneObject::layer, 0 to kLayerCount - 1) is what a camera's cullingMask draws and
// which colliders meet (Physics::IgnoreLayerCollision). Content files give the number ("layer": 8).
// A terrain's texture layers (TerrainCollider::layerWeights) say what ground it is made of.

namespace nl {

class SceneObject;

enum Layer : int {
    kDefaultLayer = 0,
    kRaceCarLayer = 8,   // the race scene's cars (content/Race/Cars/RaceCar.json)
    kCarPartsLayer = 9,  // the assembled car's parts below its parts position
};
constexpr int kLayerCount = 32;

// The texture layers of a terrain by the ground they paint; the car counts layers 0 and 3 as sand.
enum SurfaceLayer : int {
    kSandSurface = 0,
    kDirtSurface = 1,
    kSecondSandSurface = 3,
};

// Puts an object and everything below it on a render layer.
void SetLayerRecursively(SceneObject* o, int layer);

}  // namespace nl
