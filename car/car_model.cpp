/*
 * Builds a display-only car from the template of the driveable one: the JSON is copied, pruned and
 * then instantiated. Pruning walks the object tree and keeps just the components whose type is on
 * a fixed list, so a new component type stays out of the models until it is added there. The
 * loaded template itself is left as it was, because the pruning works on the copy.
 */
#include "car/car_model.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/resources.h"

namespace nl {

namespace {

// The component types a model keeps: the records its looks are fitted by and what draws.
bool Kept(const nlohmann::json& component) {
    static constexpr std::array<const char*, 7> kKept = {
        "StockCarProperties", "PartKeeperSimple", "CarBody",       "MeshRenderer",
        "WheelMesh",          "BodyPartMesh",     "PartProperties"};
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return false;
    const std::string& type = component["type"].get_ref<const std::string&>();
    return std::find(kKept.begin(), kKept.end(), type) != kKept.end();
}

void Strip(nlohmann::json& o, ModelLamps lamps) {
    if (!o.is_object()) return;
    if (auto c = o.find("components"); c != o.end() && c->is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        // Kept components are moved, not copied; the old array is then replaced whole, so no
        // moved-from entry stays behind.
        for (auto& component : *c)
            if (Kept(component)) kept.push_back(std::move(component));
        *c = std::move(kept);
    }
    auto children = o.find("children");
    if (children == o.end() || !children->is_array()) return;
    nlohmann::json kept = nlohmann::json::array();
    for (auto& child : *children) {
        const bool lampGroup = child.is_object() && child.value("name", "") == "Lights";
        // kNone drops the group with its whole subtree; with kMarkers it is stripped like any
        // other child, so its objects remain.
        if (lampGroup && lamps == ModelLamps::kNone) continue;
        Strip(child, lamps);
        kept.push_back(std::move(child));
    }
    *children = std::move(kept);
}

}  // namespace

SceneObject* SpawnCarModel(const std::string& carID, SceneObject* parent, Scene& scene, ModelLamps lamps) {
    const Template& car = Resources::Load("CarPlexas/" + carID + "_Car");
    Template model{car.path, car.data};
    Strip(model.data, lamps);
    return Resources::Instantiate(model, parent, &scene);
}

}  // namespace nl
