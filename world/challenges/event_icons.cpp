/*
 * Spawns starter icons, fills in speed camera texts and keeps icons and markers turned to the
 * camera. The turning hangs on one shared pointer, EventIconRotator::ct: icons read it each frame,
 * while a marker copies it once in Start. As long as the pointer is null, both keep the rotation
 * they have.
 */
#include "world/challenges/event_icons.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"

namespace nl {

Transform* EventIconRotator::ct = nullptr;

void EventIconSpawner::Configure(const ComponentData& d) { d.Read("iconNameToSpawn", iconNameToSpawn); }

void EventIconSpawner::Awake() {
    if (iconNameToSpawn.empty()) return;
    const Template* tpl = Resources::TryLoad("Events/Icons/" + iconNameToSpawn);
    if (!tpl) return;  // icons are decoration: a starter works without one
    Resources::Instantiate(*tpl, transform->position(), Quat::Identity(), gameObject);
}

void EventIconRotator::LateUpdate() {
    if (ct) transform->SetRotation(ct->rotation());
}

std::string EventIconKeeper::RequiredSpeedText(float kmh, float mileMultiplier, const std::string& unit) {
    // Rounded up, so the whole number shown does not fall below the speed really required.
    return std::to_string(static_cast<long long>(std::ceil(kmh * mileMultiplier))) + " " + unit;
}

void EventIconKeeper::Start() {
    SceneObject* p = gameObject->parent();
    auto* record = p ? p->GetComponentInChildren<EventProperties>() : nullptr;
    if (!record || record->eventType != "SpeedCamera") return;
    eventNameLabel = "超速监控摄像机";
    auto* keeper = record->gameObject->GetComponent<SpeedCameraKeeper>();
    // Takes requiredSpeed as it stands at this moment. SpeedCameraKeeper::Start lowers that value,
    // so the text shows the reduced speed only when that Start has run first.
    if (keeper)
        eventPurposeLabel = RequiredSpeedText(keeper->requiredSpeed, TheManager::mileMultiplier,
                                              TheManager::currentSpeedUnit);
    eventCashLabel = ChallengeRunner::N0(record->cashReward);
}

void CheckpointRotator::Start() {
    // A camera assigned beforehand is kept. The pointer is copied, so a later change of the shared
    // one does not reach this marker.
    if (!ct) ct = EventIconRotator::ct;
    SetColour(colour);
}

void CheckpointRotator::Configure(const ComponentData& d) { mainSprite = d.Object("mainSprite"); }

void CheckpointRotator::SetColour(const Color& c) {
    colour = c;
    SceneObject* coloured = mainSprite ? mainSprite : gameObject;
    for (auto* r : coloured->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->materials.empty()) continue;
        // Each marker has its own material copy, so colouring one leaves the template's alone.
        if (!r->materials[0] || r->materials[0]->name.rfind("Marker:", 0) != 0) {
            auto m =
                r->materials[0] ? std::make_shared<Material>(*r->materials[0]) : std::make_shared<Material>();
            // The prefix marks the copy as this marker's own. The test above looks for it at
            // position 0, so later SetColour calls recolour the same copy and do not make another.
            m->name = "Marker:" + m->name;
            r->materials[0] = m;
        }
        r->materials[0]->SetColor(c);
    }
}

void CheckpointRotator::LateUpdate() {
    if (!ct) return;
    const float yaw = ct->eulerAngles().y;
    transform->SetRotation(Quat::Euler(0, yaw, 0));
}

}  // namespace nl
