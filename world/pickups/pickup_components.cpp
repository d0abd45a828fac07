/*
 * Loads the settings of trigger volumes and pickups from component data and runs the small
 * behaviours that go with them. Diamonds remove themselves by the profile flag that
 * PickupsAndZones::DiamondCollect sets, restart zones turn object paths into transforms on first
 * use, and spinning pickups animate their first child from the global clock.
 * RegisterPickupComponents makes the types known to the component registry by name.
 */
#include "world/pickups/pickup_components.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/render/render_components.h"
#include "profile/prefs.h"
#include "world/world_hub.h"
#include "world/pickups/pickup_sparkle.h"

namespace nl {

void InteractiveTrigger::Configure(const ComponentData& d) {
    d.Read("voidEnterName", voidEnterName);
    d.Read("voidExitName", voidExitName);
}

void DiamondProperties::Configure(const ComponentData& d) { d.Require("diamondID", diamondID); }

// The key is the one DiamondCollect sets to 1, so a diamond already taken is gone from the start.
// diamondID completes the key and so has to be configured by then.
void DiamondProperties::Awake() {
    if (Prefs::GetInt("DiamondCollected" + diamondID) == 1) scene().Destroy(gameObject);
}

void LockedMapKeeper::Configure(const ComponentData& d) { d.Read("mapName", mapName); }

void RestartCarPositions::Configure(const ComponentData& d) {
    d.Require("restartPositions", restartPositionPaths);
    if (restartPositionPaths.empty()) d.Fail("restartPositions", "at least one position");
}

// A filled list is kept, while one that is still empty is tried again on the next call. Paths
// without a matching child are left out, so the list can be shorter than the paths.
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
    // Starting from the front entry means some point is returned even when every one lies beyond
    // the starting distance.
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

void PickupSpin::Configure(const ComponentData& d) {
    d.Read("degreesPerSecond", degreesPerSecond, -3600.0f, 3600.0f);
    d.Read("bobHeight", bobHeight, 0.0f, 10.0f);
    d.Read("bobSeconds", bobSeconds, 0.1f, 60.0f);
}

void PickupSpin::Start() {
    if (transform->childCount() > 0) restY_ = transform->GetChild(0)->localPosition().y;
    // Neighbouring notes bob out of step: the phase follows where the pickup stands.
    const Vec3 p = transform->position();
    // For a pickup at x 10, z 10 the sum is 9.8, which leaves a phase of about 3.52 once a full
    // turn is taken off.
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.61f), 2 * kPi);
}

void PickupSpin::Update() {
    // Only the look moves: the trigger volume stays put, so physics has nothing to move.
    if (transform->childCount() == 0) return;
    // Beyond a few pixels' size the motion cannot be seen: the far pickups (most of the map's) rest.
    constexpr float kStillBeyond = 160;
    // With no gameplay camera set the distance test is skipped and the pickup keeps moving.
    if (const Camera* cam = WorldHub::mainGamePlayCam)
        if ((cam->transform->position() - transform->position()).SqrMagnitude() > kStillBeyond * kStillBeyond)
            return;
    Transform* look = transform->GetChild(0);
    // The angle comes from the clock and not from added steps, so a pickup that rested far away
    // comes back at the right angle: at 90 degrees a second, time 3 gives 270.
    look->SetLocalRotation(Quat::Euler(0, degreesPerSecond * Time::time, 0));
    if (bobHeight > 0) {
        Vec3 at = look->localPosition();
        at.y = restY_ + bobHeight * std::sin(2 * kPi * Time::time / bobSeconds + phase_);
        look->SetLocalPosition(at);
    }
}

void PickupFeedback::Configure(const ComponentData& d) {
    d.Read("sparkle", sparkle);
    d.Read("sound", sound);
}

void SpeedBooster::Configure(const ComponentData& d) { d.Read("force", force); }

void SpeedBooster::FixedUpdate() {
    if (rigid) rigid->AddRelativeForce({0, 0, force});
}

void propcollision::OnCollisionEnter(const Collision& c) {
    // The Rigidbody check keeps a prop that was hit before from getting a second body.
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
    ComponentRegistry::Register<PickupFeedback>("PickupFeedback");
    ComponentRegistry::Register<PickupSparkle>("PickupSparkle");
    ComponentRegistry::Register<SpeedBooster>("SpeedBooster");
    ComponentRegistry::Register<propcollision>("propcollision");
}

}  // namespace nl
