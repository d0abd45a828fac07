/*
 * Turns the car's contact with pickups and volumes into rewards, banners, sounds and changes to
 * the car itself. The car, the widgets and the effect source come from the shared WorldState,
 * while rewards go through the wallet, Prefs and TheManager. A restart runs in two halves:
 * RestartZone stores the target and FinishRestart later uses it. Restarts and zero gravity both
 * switch the same useGravity flag on the car's body, so a change to one has to be checked against
 * the other.
 */
#include "world/pickups/pickups_and_zones.h"

#include "car/car_records.h"
#include "car/vehicle_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "world/car_rescue.h"
#include "world/hud/driving_hud.h"
#include "world/pause/pause_menu.h"
#include "world/pickups/pickup_components.h"
#include "world/stunts/stunt_scoring.h"
#include "world/world_state.h"

namespace nl {

namespace {
Rigidbody* CarBody(WorldState& world) { return world.carController ? world.carController->rigid() : nullptr; }
// A clip that does not exist and one whose loading throws ContentError both come back as nullptr,
// so a bad sound costs the pickup its noise and nothing else.
std::shared_ptr<AudioClip> TryClip(const std::string& path) {
    try {
        return Resources::Exists(path + ".wav") ? AudioClip::Load(path) : nullptr;
    } catch (const ContentError&) {
        return nullptr;
    }
}
}  // namespace

// Must run while the pickup still exists, because the spawn position is read from its transform.
// Sparkle and sound are independent: an empty sparkle path still lets the sound play.
void PickupsAndZones::ShowPickedUp(SceneObject* pickup) {
    const auto* feedback = pickup ? pickup->GetComponent<PickupFeedback>() : nullptr;
    if (!feedback) return;
    // Where the look was (it bobs above the volume's centre), not where the car is.
    const Transform& t =
        pickup->transform.childCount() > 0 ? *pickup->transform.GetChild(0) : pickup->transform;
    if (!feedback->sparkle.empty())
        Resources::TrySpawn(feedback->sparkle, t.position(), Quat{}, nullptr, &host_.scene());
    if (feedback->sound.empty() || !world_.effectAudioSource) return;
    // The map stores a failed load as nullptr too, so a missing clip is looked up once rather than
    // at every pickup. The loaded clips stay in memory as long as this object.
    auto it = pickupClips_.find(feedback->sound);
    if (it == pickupClips_.end()) it = pickupClips_.emplace(feedback->sound, TryClip(feedback->sound)).first;
    if (it->second) world_.effectAudioSource->PlayOneShot(it->second);
}

// The label gets its text before its parent is shown and faded in, so the old amount does not
// flash up. The top bar is counted last, after the wallet holds the new cash.
void PickupsAndZones::GeneralCash(int cash) {
    world_.widgets.SetText("generalCashLabel", FormatN0(cash));
    world_.widgets.SetShown("generalCashParent", true);
    world_.widgets.FadeIn("generalCashPivot");
    TheManager::AddLevelPoints(10);
    wallet::Add("Cash", cash);
    hud_.CountTopBar();
}

void PickupsAndZones::GeneralItem(const std::string& itemType, const std::string& itemID) {
    // An item already collected (a map piece found again on a later visit) gives nothing more.
    const std::string key = itemType + itemID;
    if (Prefs::GetInt(key) == 1) return;
    // The value 1 under type + ID is the whole record of the item; a second call with the same
    // pair stops at the check above and shows no banner.
    Prefs::SetInt(key, 1);
    if (itemType == ItemProperties::kMapPiece) MapCollected();
}

void PickupsAndZones::MapCollected() { world_.widgets.FadeIn("mapCollectedParent"); }

void PickupsAndZones::DiamondCollect(const std::string& diamondID) {
    // The diamond and its collected mark are kept together: a diamond is never paid twice, nor marked
    // taken without being paid. One already marked gives nothing.
    const std::string mark = "DiamondCollected" + diamondID;
    // Lives outside the transaction because a false result has two causes: the diamond was already
    // marked (fresh is false, nothing to report) or the save failed (fresh is true, so it is
    // logged).
    bool fresh = false;
    const bool kept = Prefs::Transaction([&] {
        fresh = Prefs::GetInt(mark) != 1;
        if (!fresh) return false;
        wallet::Add("Diamond", 1);
        Prefs::SetInt(mark, 1);
        return true;
    });
    if (!kept) {
        if (fresh)
            LogError("pickups: diamond \"" + diamondID +
                     "\" could not be saved; it is there again on the next visit");
        return;
    }
    // Banner, points and recount wait until the payment is known to be kept, so a failed save
    // shows the player no reward.
    world_.widgets.FadeIn("diamondCollectParent");
    TheManager::AddLevelPoints(100);
    hud_.CountTopBar();
}

// A second call before FinishRestart replaces the target, and the car then goes to the later
// point.
void PickupsAndZones::RestartZone(const Transform& point) {
    world_.widgets.SetShown("faderpanel", true);
    world_.widgets.FadeIn("faderEvent");
    if (VehicleController* c = world_.carController) c->KillEngine();
    if (Rigidbody* rb = CarBody(world_)) {
        // The car keeps a sixth of its speed, so 30 m/s becomes 5 m/s. With gravity off as well it
        // glides on behind the fade instead of falling further.
        rb->SetVelocity(rb->velocity() / 6.0f);
        rb->useGravity = false;
    }
    restartPosition = point.position();
    restartRotation = point.rotation();
    restartPending = true;
}

// The flag is cleared at once, so a repeated call, or one without a RestartZone before it, leaves
// the car where it is.
void PickupsAndZones::FinishRestart() {
    if (!restartPending) return;
    restartPending = false;
    world_.widgets.SetShown("faderpanel", false);
    world_.widgets.SetShown("faderEvent", false);
    pause_.UseTPSCamera();
    if (VehicleController* c = world_.carController) c->StartEngine();
    // The car is set down 3 units above the stored point, so a point at height 10 gives 13, and
    // drops onto its wheels.
    if (SceneObject* car = world_.Car()) TeleportCar(car, restartPosition + Vec3{0, 3, 0}, restartRotation);
    if (Rigidbody* rb = CarBody(world_)) {
        rb->useGravity = true;
        // Both velocities are zeroed after the teleport; otherwise the speed and spin left over
        // from the zone would carry the car away from the point.
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

// The sound object is spawned at the first entry and afterwards switched on and off. If the spawn
// fails the pointer stays null and the next entry tries again.
void PickupsAndZones::EnterNoGravityZone() {
    if (Rigidbody* rb = CarBody(world_)) rb->useGravity = false;
    world_.widgets.SetShown("gravityEffect", true);
    if (!gravityLoopUp_) gravityLoopUp_ = TryClip("Audios/GravityLoopUp");
    if (world_.effectAudioSource && gravityLoopUp_) world_.effectAudioSource->PlayOneShot(gravityLoopUp_);
    if (!gravitySoundObject)
        gravitySoundObject = Resources::TrySpawn("Misc/GravitySound", nullptr, &host_.scene());
    if (gravitySoundObject) gravitySoundObject->SetActive(true);
}

void PickupsAndZones::ExitNoGravityZone() {
    Rigidbody* rb = CarBody(world_);
    // Gravity already on means there is nothing to leave, so an extra call plays no clip. This
    // also makes the call harmless for a car that was not in a zone.
    if (!rb || rb->useGravity) return;
    rb->useGravity = true;
    world_.widgets.SetShown("gravityEffect", false);
    if (gravitySoundObject) gravitySoundObject->SetActive(false);
    if (!gravityDownClip_) gravityDownClip_ = TryClip("Audios/GravityDown");
    if (world_.effectAudioSource && gravityDownClip_) world_.effectAudioSource->PlayOneShot(gravityDownClip_);
}

// The name is both the key that picks the text and the title on the panel: "BUY A CAR" selects the
// car shop hint and is also shown as the heading.
void PickupsAndZones::LockedMapInfo(const std::string& mapName) {
    if (mapName == "PORT" || mapName == "COUNTRYSIDE")
        world_.widgets.SetText("lockedMapInfo", "  New maps are coming soon! Wait for the next update!");
    else if (mapName == "BUY A CAR")
        world_.widgets.SetText(
            "lockedMapInfo",
            "  You need to buy a car to explore the rest of the world! Complete the available "
            "challenges and drive to the CAR SHOP. Remember, you are driving your TEST car right now!");
    world_.widgets.SetText("lockedMapTitle", mapName);
    world_.widgets.FadeIn("lockedMapParent");
}

void PickupsAndZones::DisableLockedMapInfo() { world_.widgets.SetShown("lockedMapParent", false); }

void PickupsAndZones::AudioReverbZoneEnter() {
    // The zone object is made as a child of the host at the first entry and then reused, so
    // driving in and out does not pile up objects.
    if (!audioReverbZone) {
        audioReverbZone = host_.scene().CreateObject("audioReverbZone", host_.gameObject);
        audioReverbZone->AddComponent<AudioReverbZone>();
    }
    audioReverbZone->SetActive(true);
}
void PickupsAndZones::AudioReverbZoneExit() {
    if (audioReverbZone) audioReverbZone->SetActive(false);
}

void PickupsAndZones::DoubleScoreTrigger(SceneObject* trigger) {
    stunts_.DoubleScore();
    world_.widgets.FadeIn("doubleScoreEffect");
    // The trigger is switched off, not destroyed, so it cannot fire again until something
    // activates it.
    if (trigger) trigger->SetActive(false);
}

void PickupsAndZones::RepairCarTrigger(SceneObject* trigger) {
    world_.widgets.FadeIn("repairedEffect");
    if (trigger) trigger->SetActive(false);
    world_.widgets.SetShown("crashedWarningParent", false);
    // The pointer is cleared together with the object, so the next repair does not destroy the
    // same smoke twice.
    if (crashFinishedSmoke) {
        host_.scene().Destroy(crashFinishedSmoke);
        crashFinishedSmoke = nullptr;
    }
    RepairCar();
}

void PickupsAndZones::RepairCar() {
    if (world_.carController) world_.carController->RepairBody();
}

void PickupsAndZones::CrashedCarFinished() {
    SceneObject* car = world_.Car();
    if (!car) return;
    // The car is passed as the parent, so the smoke travels with it. The pointer is kept for
    // RepairCarTrigger, which removes the smoke.
    if (SceneObject* smoke = Resources::TrySpawn("Misc/EngineCrashedSmoke", car->transform.position(),
                                                 car->transform.rotation(), car, &host_.scene()))
        crashFinishedSmoke = smoke;
}

void PickupsAndZones::DisableEffects() {
    for (const char* n : {"doubleScoreEffect", "repairedEffect", "tireCollectedEffect"})
        world_.widgets.SetShown(n, false);
}

}  // namespace nl
