/*
 * Turns what happens to the car into changes in the world. CarTriggerEnter and CarTriggerExit
 * compare the tag of a volume with a row of separate tests and pass the work to the operations,
 * HUD, stunt scoring, pickups or market. Volumes that are used up are destroyed through the host's
 * scene once their pose or properties have been read. Boosts carry state from entry to exit in
 * boosterObject, and restarts hold a flag that landing clears.
 */
#include "world/car_triggers.h"

#include <cmath>

#include "car/car_camera.h"
#include "car/car_records.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/hud/driving_hud.h"
#include "world/market/world_market.h"
#include "world/pickups/pickup_components.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/replay/run_replay.h"
#include "world/stunts/stunt_scoring.h"
#include "world/world_operations.h"
#include "world/world_state.h"

namespace nl {

// Touching down makes restart zones work again, since CarTriggerEnter ignores them while
// restartingCar is set.
void CarTriggers::CarLanded(CarCollision&) { world_.resetingCar = world_.restartingCar = false; }

void CarTriggers::CarTookOff(CarCollision& car) { world_.jumpedPoint = car.jumpedPoint; }

// A car put somewhere did not jump there, so the take-off point is taken over from the car and the
// jump being tracked is dropped.
void CarTriggers::CarPlaced(CarCollision& car) {
    world_.jumpedPoint = car.jumpedPoint;
    stunts_.CancelJump();
}

void CarTriggers::CarImpacted(CarCollision&, const CarImpact& impact) { crash.Impact(impact); }

void CarTriggers::BoxSmash(CarCollision& car, SceneObject* box, const char* path) {
    // Only the car's heading is kept, so the wreck stands level even when the car is pitched or
    // rolled. A forward of (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees.
    const Vec3 f = car.transform->rotation() * Vec3::Forward();
    const float yaw = std::atan2(f.x, f.z) / kDeg2Rad;
    if (SceneObject* wreck = Resources::TrySpawn(path, box->transform.position(), Quat::Euler(0, yaw, 0),
                                                 nullptr, &host_.scene())) {
        g = wreck;
        // The burst grows with the car's speed: at 50 the factor is 50 / 2.5 / 10 = 2, at 25 it is
        // 1. At 2.5 or less, or without a controller, the floor of 1 leaves a tenth of the
        // template's start speed.
        if (g->transform.childCount() > 0)
            if (auto* ps = g->transform.GetChild(0)->gameObject->GetComponent<ParticleSystem>())
                ps->startSpeed *= std::max(1.0f, (car.carController ? car.carController->speed : 0) / 2.5f) / 10.0f;
        g->transform.SetLocalScale(box->transform.localScale());
    }
    host_.scene().Destroy(box);
    // The force is in the car's own axes, so negative z pushes it backwards whichever way it
    // faces.
    if (car.rigid()) car.rigid()->AddRelativeForce({0, 0, -100000});
    if (world_.effectAudioSource && world_.boxImpactClip)
        world_.effectAudioSource->PlayOneShot(world_.boxImpactClip);
}

// The charge's position places both the push and the effect, so the charge is destroyed last. A
// car without a body still sets off the effect.
void CarTriggers::Explosion(CarCollision& car, SceneObject* charge, float force) {
    if (car.rigid()) car.rigid()->AddExplosionForce(force, charge->transform.position(), 100);
    Resources::TrySpawn("Misc/TntEffect", charge->transform.position(), Quat{}, nullptr, &host_.scene());
    host_.scene().Destroy(charge);
}

void CarTriggers::CarTriggerEnter(CarCollision& car, Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    // This is a copy, unlike the reference in CarTriggerExit, because blocks below destroy v while
    // later tests still read the tag.
    const std::string tag = v->tag;
    lastTag = tag;
    if (tag == "eventInfoTrigger") ops_.EventInfo(v->parent());
    if (tag == "interactiveTrigger")
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            // The call passes only a name, so the volume is stored first for the operation to
            // find.
            world_.triggerObject = v;
            ops_.CallByName(it->voidEnterName);
        }
    if (tag == "destructibleProp") {
        if (auto* d = v->GetComponent<DestructibleProp>(); d && !d->objectToInstantiate.empty())
            if (SceneObject* wreck = Resources::TrySpawn(d->objectToInstantiate, v->transform.position(),
                                                         v->transform.rotation(), nullptr, &host_.scene())) {
                g = wreck;
                g->transform.SetLocalScale(v->transform.localScale());
            }
        // The prop goes even when it names no wreck or the wreck cannot be spawned.
        host_.scene().Destroy(v);
    }
    if (tag == "pointbox") {
        BoxSmash(car, v, "Misc/PointBoxRigidbody");
        ops_.StreetShowPointUp(300);
    }
    if (tag == "antibox") {
        BoxSmash(car, v, "Misc/AntiBoxRigidbody");
        ops_.StreetShowPointDown(300);
    }
    if (tag == "ShopTrigger") market_.ShopTrigger(v->name, true);
    if (tag == "event") {
        world_.triggerObject = v;
        ops_.ActivateEventTriggerParent();
    }
    if (tag == "speedCamera") {
        world_.triggerObject = v;
        ops_.SpeedCamera();
    }
    if (tag == "checkpoint") ops_.MoveCheckpointCollider();
    if (tag == "speedBoost") {
        // A live booster means the car is already boosted, so entering a second, overlapping
        // volume does not widen the view twice. When the spawn fails the view is left alone.
        if (!boosterObject || boosterObject->destroyed())
            if ((boosterObject = Resources::TrySpawn("Misc/SpeedBooster", nullptr, &host_.scene()))) {
                if (auto* sb = boosterObject->GetComponent<SpeedBooster>()) sb->rigid = car.rigid();
                if (CarCamera* cam = TheManager::carCamera) cam->minimumFOV += 7, cam->maximumFOV += 7;
            }
    }
    if (tag == "tnt") {
        hud_.CrashedCar(50);
        Explosion(car, v, 1000000);
    }
    if (tag == "bigTnt") Explosion(car, v, 3000000);
    if (tag == "restartZone" && !world_.restartingCar)
        if (auto* r = v->GetComponent<RestartCarPositions>()) {
            car.touched = true;
            stunts_.FinishedScore();
            // The car goes to whichever of the zone's positions lies nearest to where it is now,
            // and the running score is closed before that.
            ops_.StartRestart(r->Nearest(car.transform->position()));
            world_.restartingCar = true;
        }
    // A replay shows a settled run: what it drives through stays where it is, unpaid.
    const bool pickup = tag == "cash" || tag == "item" || tag == "diamond";
    // Returning here also passes over the tests for detailArea and lockedMap, which none of these
    // three tags could match.
    if (pickup && RunReplay::Showing()) return;
    if (tag == "cash") {
        pickups_.ShowPickedUp(v);
        host_.scene().Destroy(v);
        pickups_.GeneralCash(200);
    }
    // The properties live on the item itself, so they are read before it is destroyed. An item
    // without them stays in place and pays nothing.
    if (tag == "item")
        if (auto* ip = v->GetComponent<ItemProperties>()) {
            pickups_.GeneralItem(ip->itemType, ip->itemID);
            pickups_.ShowPickedUp(v);
            host_.scene().Destroy(v);
        }
    if (tag == "diamond")
        if (auto* dp = v->GetComponent<DiamondProperties>()) {
            pickups_.DiamondCollect(dp->diamondID);
            pickups_.ShowPickedUp(v);
            host_.scene().Destroy(v);
        }
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(true);
    if (tag == "lockedMap")
        if (auto* lm = v->GetComponent<LockedMapKeeper>()) pickups_.LockedMapInfo(lm->mapName);
}

// Ends what entering began for the tags that last while the car is inside; the others have no exit
// step.
void CarTriggers::CarTriggerExit(CarCollision& car, Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    const std::string& tag = v->tag;
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(false);
    if (tag == "interactiveTrigger")
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            world_.triggerObject = v;
            ops_.CallByName(it->voidExitName);
        }
    if (tag == "ShopTrigger") market_.ShopTrigger(v->name, false);
    if (tag == "event") ops_.CancelEventTrigger();
    if (tag == "eventInfoTrigger") ops_.EventInfoLeft(v->parent());
    // With two overlapping boosts the first exit ends the boost and the second finds no booster,
    // so the 7 is taken off once: a view of 60 goes to 67 and back to 60.
    if (tag == "speedBoost" && boosterObject) {
        host_.scene().Destroy(boosterObject);
        boosterObject = nullptr;
        if (CarCamera* cam = TheManager::carCamera) cam->minimumFOV -= 7, cam->maximumFOV -= 7;
    }
    if (tag == "lockedMap") pickups_.DisableLockedMapInfo();
}

}  // namespace nl
