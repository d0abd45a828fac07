/*
 * Turns the car's contacts with the world into game effects. FixedUpdate feeds the wheels' state
 * to TrackGround, which keeps the grounded flag; OnCollisionEnter uses that flag to record touches
 * made in mid-air. Trigger volumes are told apart by their tag: OnTriggerEnter changes the scene
 * itself or passes the event to menuController, and OnTriggerExit ends the effects that last only
 * while the car is inside. menuController may be null, in which case props, boxes and charges
 * still react but its scores and messages are skipped.
 */
#include "world/car_collision.h"

#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "profile/the_manager.h"
#include "world/menu_controller.h"
#include "world/market/world_market.h"
#include "world/pickups/pickup_components.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/stunts/stunt_scoring.h"
#include "car/car_records.h"
#include "world/hud/driving_hud.h"
#include <cmath>

namespace nl {

void CarCollision::Start() {
    carController = gameObject->GetComponent<VehicleController>();
    // The controller on the car's own object comes first; the shared one is only a fallback.
    if (!carController) carController = TheManager::carController;
    rigid_ = gameObject->GetComponent<Rigidbody>();
}

void CarCollision::FixedUpdate() {
    // Without both wheels the ground state stays as it was.
    if (!carController || !carController->frontWheel || !carController->rearWheel) return;
    TrackGround(carController->frontWheel->isGrounded(), carController->rearWheel->isGrounded());
}

// Landing takes both wheels down and take-off takes both wheels up, so one wheel alone never
// changes the state. A car on its rear wheel still counts as grounded, and one that lands rear
// first stays in the air until the front follows.
void CarCollision::TrackGround(bool frontDown, bool rearDown) {
    if (!grounded) {
        if (!(frontDown && rearDown)) return;
        grounded = true;
        firstTimeGrounded = true;
        // Cleared on landing, so touches from one jump do not carry over to the next.
        touched = false;
        // Clearing restartingCar also lets the restartZone branch of OnTriggerEnter work again.
        if (menuController) menuController->resetingCar = menuController->restartingCar = false;
        return;
    }
    if (!frontDown && !rearDown) {
        // Taken on the first physics step with both wheels up, and copied to the menu controller.
        jumpedPoint = transform->position();
        if (menuController) menuController->jumpedPoint = jumpedPoint;
        grounded = false;
        if (rigid_) rigid_->SetAngularVelocity({});  // every jump starts without spin
    }
}

void CarCollision::OnCollisionEnter(const Collision& collision) {
    // Only contacts in mid-air count as touches, and hitting a destructible prop is not held
    // against the jump.
    if (TheManager::menu || grounded) return;
    if (collision.gameObject && collision.gameObject->tag == "destructibleProp") return;
    touched = true;
}

// Swaps the box for a loose copy from the template at path. If the template does not load, the box
// is still removed and the car still gets the kick and the sound.
void CarCollision::BoxSmash(SceneObject* box, const char* path) {
    const Template* t = Resources::TryLoad(path);
    if (t) {
        const Vec3 f = transform->rotation() * Vec3::Forward();
        // Keeps only the compass heading of the car, so its pitch and roll do not tilt the copy.
        // Facing +z gives 0 degrees and facing +x gives 90.
        const float yaw = std::atan2(f.x, f.z) / kDeg2Rad;
        g = Resources::Instantiate(*t, box->transform.position(), Quat::Euler(0, yaw, 0), nullptr, &scene());
        // The burst scales with the car's speed: at 50 the factor is 50 / 2.5 / 10 = 2, and at 2.5
        // or below it stays at 0.1.
        if (g->transform.childCount() > 0)
            if (auto* ps = g->transform.GetChild(0)->gameObject->GetComponent<ParticleSystem>())
                ps->startSpeed *= std::max(1.0f, (carController ? carController->speed : 0) / 2.5f) / 10.0f;
        g->transform.SetLocalScale(box->transform.localScale());
    }
    scene().Destroy(box);
    // The force is in the car's own axes, so it pushes against the car's heading whichever way it
    // faces.
    if (rigid_) rigid_->AddRelativeForce({0, 0, -100000});
    if (menuController && menuController->effectAudioSource && menuController->boxImpactClip)
        menuController->effectAudioSource->PlayOneShot(menuController->boxImpactClip);
}

void CarCollision::Explosion(SceneObject* charge, float force) {
    if (rigid_) rigid_->AddExplosionForce(force, charge->transform.position(), 100);
    if (const Template* t = Resources::TryLoad("Misc/TntEffect"))
        Resources::Instantiate(*t, charge->transform.position(), Quat{}, nullptr, &scene());
    // Removed last, as the push and the effect both take their position from the charge.
    scene().Destroy(charge);
}

void CarCollision::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    // A copy, because some branches below destroy the object while later ones still compare the
    // tag.
    const std::string tag = v->tag;
    lastTag = tag;
    MenuController* mc = menuController;
    if (tag == "eventInfoTrigger" && mc) mc->EventInfo(v->parent());
    if (tag == "interactiveTrigger" && mc)
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            // Set before the call, so the method called by name can find the trigger that caused
            // it.
            mc->triggerObject = v;
            mc->CallByName(it->voidEnterName);
        }
    // The replacement takes over the prop's place, turn and size. A prop that names no replacement
    // simply disappears.
    if (tag == "destructibleProp") {
        if (auto* d = v->GetComponent<DestructibleProp>(); d && !d->objectToInstantiate.empty())
            if (const Template* t = Resources::TryLoad(d->objectToInstantiate)) {
                g = Resources::Instantiate(*t, v->transform.position(), v->transform.rotation(), nullptr, &scene());
                g->transform.SetLocalScale(v->transform.localScale());
            }
        scene().Destroy(v);
    }
    if (tag == "pointbox") {
        BoxSmash(v, "Misc/PointBoxRigidbody");
        if (mc) mc->StreetShowPointUp(300);
    }
    if (tag == "antibox") {
        BoxSmash(v, "Misc/AntiBoxRigidbody");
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
        // A second boost zone entered while the booster lives adds neither another booster nor
        // another widening of the view.
        if (!boosterObject || boosterObject->destroyed())
            if (const Template* t = Resources::TryLoad("Misc/SpeedBooster")) {
                boosterObject = Resources::Instantiate(*t, nullptr, &scene());
                if (auto* sb = boosterObject->GetComponent<SpeedBooster>()) sb->rigid = rigid_;
                // Both limits move by the same 7, so the range between them keeps its width;
                // OnTriggerExit takes the 7 off again.
                if (VehicleCamera* cam = TheManager::carCamera) cam->minimumFOV += 7, cam->maximumFOV += 7;
            }
    }
    if (tag == "tnt") {
        if (mc) mc->hud->CrashedCar(50);
        Explosion(v, 1000000);
    }
    // Three times the force of the small charge, and without the CrashedCar call.
    if (tag == "bigTnt") Explosion(v, 3000000);
    // restartingCar stays set until TrackGround sees a landing, so entering a zone again before
    // that does not start a second restart.
    if (tag == "restartZone" && mc && !mc->restartingCar)
        if (auto* r = v->GetComponent<RestartCarPositions>()) {
            touched = true;
            mc->stunts->FinishedScore();
            // The restart place is picked by the car's position at this moment, after the stunt
            // score has been finished.
            mc->StartRestart(r->Nearest(transform->position()));
            mc->restartingCar = true;
        }
    if (tag == "cash") {
        scene().Destroy(v);
        if (mc) mc->pickups->GeneralCash(200);
    }
    if (tag == "item")
        if (auto* ip = v->GetComponent<ItemProperties>()) {
            // The properties belong to the object that is destroyed next, so they are read first.
            // An item without them stays in the world.
            if (mc) mc->pickups->GeneralItem(ip->itemType, ip->itemID);
            scene().Destroy(v);
        }
    if (tag == "diamond")
        if (auto* dp = v->GetComponent<DiamondProperties>()) {
            if (mc) mc->pickups->DiamondCollect(dp->diamondID);
            scene().Destroy(v);
        }
    // The first child holds the area's detail; it is switched on here and off again in
    // OnTriggerExit.
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(true);
    if (tag == "lockedMap" && mc)
        if (auto* lm = v->GetComponent<LockedMapKeeper>()) mc->pickups->LockedMapInfo(lm->mapName);
}

void CarCollision::OnTriggerExit(Collider* other) {
    if (!other || !other->gameObject) return;
    SceneObject* v = other->gameObject;
    const std::string& tag = v->tag;
    MenuController* mc = menuController;
    if (tag == "detailArea" && v->transform.childCount() > 0) v->transform.GetChild(0)->gameObject->SetActive(false);
    if (tag == "interactiveTrigger" && mc)
        if (auto* it = v->GetComponent<InteractiveTrigger>()) {
            // Set again on the way out, since another trigger may have replaced it in the
            // meantime.
            mc->triggerObject = v;
            mc->CallByName(it->voidExitName);
        }
    if (tag == "ShopTrigger" && mc) mc->market->ShopTrigger(v->name, false);
    if (tag == "event" && mc) mc->CancelEventTrigger();
    if (tag == "speedBoost" && boosterObject) {
        scene().Destroy(boosterObject);
        // Cleared so that the next zone creates a new booster and a further exit does not narrow
        // the view twice.
        boosterObject = nullptr;
        if (VehicleCamera* cam = TheManager::carCamera) cam->minimumFOV -= 7, cam->maximumFOV -= 7;
    }
    if (tag == "lockedMap" && mc) mc->pickups->DisableLockedMapInfo();
}

}  // namespace nl
