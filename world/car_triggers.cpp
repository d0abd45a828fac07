#include "world/car_triggers.h"

#include <cmath>

#include "car/car_camera.h"
#include "car/car_records.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/hud/driving_hud.h"
#include "world/market/world_market.h"
#include "world/menu_controller.h"
#include "world/pickups/pickup_components.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/replay/run_replay.h"
#include "world/stunts/stunt_scoring.h"

namespace nl {

void CarTriggers::CarLanded(CarCollision&) { mc_.resetingCar = mc_.restartingCar = false; }

void CarTriggers::CarTookOff(CarCollision& car) { mc_.jumpedPoint = car.jumpedPoint; }

void CarTriggers::CarPlaced(CarCollision& car) {
    mc_.jumpedPoint = car.jumpedPoint;
    if (mc_.stunts) mc_.stunts->CancelJump();
}

void CarTriggers::CarImpacted(CarCollision&, const CarImpact& impact) { crash.Impact(impact); }

void CarTriggers::BoxSmash(CarCollision& car, SceneObject* box, const char* path) {
    const Vec3 f = car.transform->rotation() * Vec3::Forward();
    const float yaw = std::atan2(f.x, f.z) / kDeg2Rad;
    if (SceneObject* wreck = Resources::TrySpawn(path, box->transform.position(), Quat::Euler(0, yaw, 0),
                                                 nullptr, &mc_.scene())) {
        g = wreck;
        if (g->transform.childCount() > 0)
            if (auto* ps = g->transform.GetChild(0)->gameObject->GetComponent<ParticleSystem>())
                ps->startSpeed *= std::max(1.0f, (car.carController ? car.carController->speed : 0) / 2.5f) / 10.0f;
        g->transform.SetLocalScale(box->transform.localScale());
    }
    mc_.scene().Destroy(box);
    if (car.rigid()) car.rigid()->AddRelativeForce({0, 0, -100000});
    if (true && mc_.effectAudioSource && mc_.boxImpactClip)
        mc_.effectAudioSource->PlayOneShot(mc_.boxImpactClip);
}

void CarTriggers::Explosion(CarCollision& car, SceneObject* charge, float force) {
    if (car.rigid()) car.rigid()->AddExplosionForce(force, charge->transform.position(), 100);
    Resources::TrySpawn("Misc/TntEffect", charge->transform.position(), Quat{}, nullptr, &mc_.scene());
    mc_.scene().Destroy(charge);
}

void CarTriggers::CarTriggerEnter(CarCollision& car, Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    const std::string tag = v->tag;
    lastTag = tag;
    MenuController* mc = &mc_;
    if (tag == "eventInfoTrigger" && mc) mc->EventInfo(v->parent());
    if (tag == "interactiveTrigger" && mc)
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            mc->triggerObject = v;
            mc->CallByName(it->voidEnterName);
        }
    if (tag == "destructibleProp") {
        if (auto* d = v->GetComponent<DestructibleProp>(); d && !d->objectToInstantiate.empty())
            if (SceneObject* wreck = Resources::TrySpawn(d->objectToInstantiate, v->transform.position(),
                                                         v->transform.rotation(), nullptr, &mc_.scene())) {
                g = wreck;
                g->transform.SetLocalScale(v->transform.localScale());
            }
        mc_.scene().Destroy(v);
    }
    if (tag == "pointbox") {
        BoxSmash(car, v, "Misc/PointBoxRigidbody");
        if (mc) mc->StreetShowPointUp(300);
    }
    if (tag == "antibox") {
        BoxSmash(car, v, "Misc/AntiBoxRigidbody");
        if (mc) mc->StreetShowPointDown(300);
    }
    if (tag == "ShopTrigger" && mc) mc->market->ShopTrigger(v->name, true);
    if (tag == "event" && mc) {
        mc->triggerObject = v;
        mc->ActivateEventTriggerParent();
    }
    if (tag == "speedCamera" && mc) {
        mc->triggerObject = v;
        mc->SpeedCamera();
    }
    if (tag == "checkpoint" && mc) mc->MoveCheckpointCollider();
    if (tag == "speedBoost") {
        if (!boosterObject || boosterObject->destroyed())
            if ((boosterObject = Resources::TrySpawn("Misc/SpeedBooster", nullptr, &mc_.scene()))) {
                if (auto* sb = boosterObject->GetComponent<SpeedBooster>()) sb->rigid = car.rigid();
                if (CarCamera* cam = TheManager::carCamera) cam->minimumFOV += 7, cam->maximumFOV += 7;
            }
    }
    if (tag == "tnt") {
        if (mc) mc->hud->CrashedCar(50);
        Explosion(car, v, 1000000);
    }
    if (tag == "bigTnt") Explosion(car, v, 3000000);
    if (tag == "restartZone" && mc && !mc->restartingCar)
        if (auto* r = v->GetComponent<RestartCarPositions>()) {
            car.touched = true;
            mc->stunts->FinishedScore();
            mc->StartRestart(r->Nearest(car.transform->position()));
            mc->restartingCar = true;
        }
    // A replay shows a settled run: what it drives through stays where it is, unpaid.
    const bool pickup = tag == "cash" || tag == "item" || tag == "diamond";
    if (pickup && RunReplay::Showing()) return;
    if (tag == "cash") {
        if (mc) mc->pickups->ShowPickedUp(v);
        mc_.scene().Destroy(v);
        if (mc) mc->pickups->GeneralCash(200);
    }
    if (tag == "item")
        if (auto* ip = v->GetComponent<ItemProperties>()) {
            if (mc) mc->pickups->GeneralItem(ip->itemType, ip->itemID);
            if (mc) mc->pickups->ShowPickedUp(v);
            mc_.scene().Destroy(v);
        }
    if (tag == "diamond")
        if (auto* dp = v->GetComponent<DiamondProperties>()) {
            if (mc) mc->pickups->DiamondCollect(dp->diamondID);
            if (mc) mc->pickups->ShowPickedUp(v);
            mc_.scene().Destroy(v);
        }
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(true);
    if (tag == "lockedMap" && mc)
        if (auto* lm = v->GetComponent<LockedMapKeeper>()) mc->pickups->LockedMapInfo(lm->mapName);
}

void CarTriggers::CarTriggerExit(CarCollision& car, Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    const std::string& tag = v->tag;
    MenuController* mc = &mc_;
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(false);
    if (tag == "interactiveTrigger" && mc)
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            mc->triggerObject = v;
            mc->CallByName(it->voidExitName);
        }
    if (tag == "ShopTrigger" && mc) mc->market->ShopTrigger(v->name, false);
    if (tag == "event" && mc) mc->CancelEventTrigger();
    if (tag == "eventInfoTrigger" && mc) mc->EventInfoLeft(v->parent());
    if (tag == "speedBoost" && boosterObject) {
        mc_.scene().Destroy(boosterObject);
        boosterObject = nullptr;
        if (CarCamera* cam = TheManager::carCamera) cam->minimumFOV -= 7, cam->maximumFOV -= 7;
    }
    if (tag == "lockedMap" && mc) mc->pickups->DisableLockedMapInfo();
}

}  // namespace nl
