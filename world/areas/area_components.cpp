/*
 * Switches an object by the camera's distance and keeps an arrow over the car, turned towards its
 * target. Both run per frame and leave things alone until their pointers are set.
 */
#include "world/areas/area_components.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"

namespace nl {

void DistanceDisableObject::Configure(const ComponentData& d) {
    d.Read("distance", distance);
    if (d.Has("objectToDisable")) objectToDisable = d.Object("objectToDisable");
}

void DistanceDisableObject::Update() {
    if (!objectToDisable || !TheManager::cameraPosition) return;
    const bool near = Vec3::Distance(TheManager::cameraPosition->position(), transform->position()) < distance;
    if (objectToDisable->activeSelf() != near) objectToDisable->SetActive(near);
}

void NavArrow::Configure(const ComponentData& d) { d.Read("above", above); }

void NavArrow::LateUpdate() {
    if (!carTransform) return;
    transform->SetPosition(carTransform->position() + above);
    if (target) {
        Vec3 to = target->position() - transform->position();
        // Flattened so the arrow stays level, and left at its last heading within a centimetre of
        // the target, where no direction remains to normalise.
        to.y = 0;
        if (to.SqrMagnitude() > 1e-4f) transform->SetRotation(Quat::LookRotation(to.Normalized()));
    }
}

}  // namespace nl
