#include "world/pickups/pickup_components.h"

#include "engine/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "profile/prefs.h"

namespace nl {

void InteractiveTrigger::Configure(const ComponentData& d) {
    d.Read("voidEnterName", voidEnterName);
    d.Read("voidExitName", voidExitName);
}

void DiamondProperties::Configure(const ComponentData& d) { d.Require("diamondID", diamondID); }

void DiamondProperties::Awake() {
    if (Prefs::GetInt("DiamondCollected" + diamondID) == 1) scene().Destroy(gameObject);
}

void LockedMapKeeper::Configure(const ComponentData& d) { d.Read("mapName", mapName); }

void RestartCarPositions::Configure(const ComponentData& d) {
    d.Require("restartPositions", restartPositionPaths);
    if (restartPositionPaths.empty()) d.Fail("restartPositions", "at least one position");
}

void RestartCarPositions::Resolve() {
    if (!restartPositions.empty() || restartPositionPaths.empty()) return;
    for (const std::string& path : restartPositionPaths) {
        SceneObject* o = gameObject->FindChild(path);
        if (o) restartPositions.push_back(&o->transform);
    }
}

Transform* RestartCarPositions::Nearest(const Vec3& p) const {
    const_cast<RestartCarPositions*>(this)->Resolve();
    if (restartPositions.empty()) return nullptr;
    Transform* best = restartPositions.front();
    float bestDistance = 1000000;
    for (Transform* t : restartPositions) {
        const float d = Vec3::Distance(t->position(), p);
        if (d < bestDistance) best = t, bestDistance = d;
    }
    return best;
}

void DestructibleProp::Configure(const ComponentData& d) {
    d.Read("objectToInstantiate", objectToInstantiate);
    d.Read("bountyPower", bountyPower);
}

void PickupSpin::Configure(const ComponentData& d) { d.Read("degreesPerSecond", degreesPerSecond); }

void PickupSpin::Update() {
    // Only the look turns: the trigger volume stays put, so physics has nothing to move.
    if (transform->childCount() == 0) return;
    transform->GetChild(0)->SetLocalRotation(Quat::Euler(0, degreesPerSecond * Time::time, 0));
}

void SpeedBooster::Configure(const ComponentData& d) { d.Read("force", force); }

void SpeedBooster::FixedUpdate() {
    if (rigid) rigid->AddRelativeForce({0, 0, force});
}

void propcollision::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->tag == "prop" && !c.gameObject->GetComponent<Rigidbody>())
        c.gameObject->AddComponent<Rigidbody>();
}

void RegisterPickupComponents() {
    ComponentRegistry::Register<InteractiveTrigger>("InteractiveTrigger");
    ComponentRegistry::Register<DiamondProperties>("DiamondProperties");
    ComponentRegistry::Register<LockedMapKeeper>("LockedMapKeeper");
    ComponentRegistry::Register<RestartCarPositions>("RestartCarPositions");
    ComponentRegistry::Register<ShopTriggerProperties>("ShopTriggerProperties");
    ComponentRegistry::Register<DestructibleProp>("DestructibleProp");
    ComponentRegistry::Register<PickupSpin>("PickupSpin");
    ComponentRegistry::Register<SpeedBooster>("SpeedBooster");
    ComponentRegistry::Register<propcollision>("propcollision");
}

}  // namespace nl
