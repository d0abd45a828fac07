/*
 * Builds a ghost car by spawning an ordinary car model, or a two-box shape when there is none, and
 * replacing its look. The model is chosen in steps: the requested car, then the starting car, then
 * the boxes. Whichever is used then goes through the same loop, which turns shadows off and puts
 * one shared glow material in every slot.
 */
#include "world/challenges/ghost_car_look.h"

#include "car/car_model.h"
#include "car/starting_car.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

std::shared_ptr<Material> GhostGlow() {
    // Built on the first call and shared from then on, so changing the returned material changes
    // every ghost.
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

namespace {

bool HasModel(const std::string& id) {
    // An id holding a slash, backslash or dot is refused before it is put into a resource path, so
    // "a/b" counts as having no model.
    return !id.empty() && id.find_first_of("/\\.") == std::string::npos &&
           Resources::TryLoad("CarPlexas/" + id + "_Car");
}

// Without any car's model (a content set with no cars) the ghost is a body and a glasshouse in the glow.
SceneObject* GhostShape(Scene& scene) {
    SceneObject* ghost = scene.CreateObject("GhostCar");
    auto add = [&](const char* name, Vec3 at, Vec3 size) {
        SceneObject* o = scene.CreateObject(name, ghost);
        o->transform.SetLocalPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box(size);
        r->SetMaterial(GhostGlow());
    };
    add("Body", {0, 0.55f, 0}, {1.8f, 0.7f, 4.2f});
    add("Cabin", {0, 1.15f, -0.2f}, {1.5f, 0.55f, 2.0f});
    return ghost;
}

}  // namespace

SceneObject* SpawnGhostCar(Scene& scene, const std::string& carID) {
    std::string id = carID;
    if (!HasModel(id)) {
        // carID stays untouched for the log messages, while id moves on to the fallback. An empty
        // id afterwards means that no model exists and selects GhostShape.
        id = kStartingCarID;
        if (!HasModel(id)) {
            Log("ghost: no car model (\"" + carID + "\" nor the starting car); the ghost is a plain shape");
            id.clear();
        } else {
            Log("ghost: car \"" + carID + "\" has no model; the ghost is the starting car");
        }
    }
    SceneObject* ghost =
        id.empty() ? GhostShape(scene) : SpawnCarModel(id, nullptr, scene, ModelLamps::kNone);
    ghost->name = "GhostCar";
    for (auto* r : ghost->GetComponentsInChildren<MeshRenderer>(true)) {
        r->castShadows = false;
        r->receiveShadows = false;
        // The slot is pointed at the glow; the material it held before is not edited, so other
        // users of that material keep their look.
        for (auto& m : r->materials) m = GhostGlow();
    }
    return ghost;
}

}  // namespace nl
