#pragma once
// Layer numbers by name, and moving a hierarchy to a layer.
//
// An object's layer (SceneObject::layer, 0 to kLayerCount - 1) is what a camera's cullingMask draws and
// which colliders meet (Physics::IgnoreLayerCollision). Content files give the layer by name
// ("layer": "RaceCar") or by number; a name not listed here or a number out of range is a content error.
// A terrain's texture layers (TerrainCollider::layerWeights) say what ground it is made of.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nl {

class SceneObject;

enum Layer : int {
    kDefaultLayer = 0,
    kRaceCarLayer = 8,   // the race scene's cars (content/Race/Cars/RaceCar.json)
    kCarPartsLayer = 9,  // the assembled car's parts below its parts position
};
constexpr int kLayerCount = 32;

// The layer a content file names: "Default", "RaceCar" or "CarParts"; nothing for any other text.
std::optional<int> LayerByName(std::string_view name);
// The names LayerByName knows, for error messages ("Default, RaceCar, CarParts").
std::string LayerNames();

// Whether a cullingMask or layer mask takes the layer. A layer outside 0 to kLayerCount - 1 is in no
// mask, so it is never drawn or hit as if it were another layer.
constexpr bool InLayerMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u) != 0;
}

// The texture layers of a terrain by the ground they paint; the car counts layers 0 and 3 as sand.
enum SurfaceLayer : int {
    kSandSurface = 0,
    kDirtSurface = 1,
    kSecondSandSurface = 3,
};

// Puts an object and everything below it on a render layer.
void SetLayerRecursively(SceneObject* o, int layer);

}  // namespace nl
