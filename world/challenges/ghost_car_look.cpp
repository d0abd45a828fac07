#include "world/challenges/ghost_car_look.h"

#include "car/car_model.h"
#include "car/starting_car.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene_object.h"

namespace nl {

std::shared_ptr<Material> GhostGlow() {
    static const std::shared_ptr<Material> glow = [] {
        auto m = std::make_shared<Material>();
        m->name = "GhostGlow";
        m->shader = "Additive";
        m->renderQueue = 3000;
        // Faint on one face, brighter where the body's faces overlap (its outline and glasshouse).
        m->SetColor({0.3f, 0.75f, 1.0f, 1.0f});
        m->SetFloat("_Intensity", 0.22f);
        return m;
    }();
    return glow;
}

SceneObject* SpawnGhostCar(Scene& scene, const std::string& carID) {
    std::string id = carID;
    if (id.empty() || id.find_first_of("/\\.") != std::string::npos ||
        !Resources::TryLoad("CarPlexas/" + id + "_Car")) {
        Log("ghost: car \"" + carID + "\" has no model; the ghost is the starting car");
        id = kStartingCarID;
    }
    SceneObject* ghost = SpawnCarModel(id, nullptr, scene, ModelLamps::kNone);
    ghost->name = "GhostCar";
    for (auto* r : ghost->GetComponentsInChildren<MeshRenderer>(true)) {
        r->castShadows = false;
        r->receiveShadows = false;
        for (auto& m : r->materials) m = GhostGlow();
    }
    return ghost;
}

}  // namespace nl
