/*
 * Maps layer names to numbers through one small table, lists those names for messages and puts a
 * whole object tree on one layer.
 */
#include "engine/scene_layers.h"

#include "engine/scene_object.h"

namespace nl {

namespace {
struct NamedLayer {
    std::string_view name;
    int layer;
};
constexpr NamedLayer kNamedLayers[] = {
    {"Default", kDefaultLayer}, {"RaceCar", kRaceCarLayer}, {"CarParts", kCarPartsLayer}};
}  // namespace

// The match is exact, so "racecar" finds nothing.
std::optional<int> LayerByName(std::string_view name) {
    for (const auto& n : kNamedLayers)
        if (n.name == name) return n.layer;
    return std::nullopt;
}

std::string LayerNames() {
    std::string out;
    for (const auto& n : kNamedLayers) out += (out.empty() ? "" : ", ") + std::string(n.name);
    return out;
}

// A child that had another layer loses it.
void SetLayerRecursively(SceneObject* o, int layer) {
    o->layer = layer;
    for (auto* child : o->transform.children()) SetLayerRecursively(child->gameObject, layer);
}

}  // namespace nl
