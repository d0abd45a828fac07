#include "world/pickups/pickups_and_zones.h"

#include "car/car_records.h"
#include "car/vehicle_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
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
#include "world/menu_controller.h"
#include "world/pause/pause_menu.h"
#include "world/pickups/pickup_components.h"
#include "world/stunts/stunt_scoring.h"

namespace nl {

namespace {
Rigidbody* CarBody(MenuController& mc) {
    return mc.carController ? mc.carController->rigid() : nullptr;
}
std::shared_ptr<AudioClip> TryClip(const std::string& path) {
    try {
        return Resources::Exists(path + ".wav") ? AudioClip::Load(path) : nullptr;
    } catch (const ContentError&) {
        return nullptr;
    }
}
}  // namespace

void PickupsAndZones::ShowPickedUp(SceneObject* pickup) {
    const auto* feedback = pickup ? pickup->GetComponent<PickupFeedback>() : nullptr;
    if (!feedback) return;
    // Where the look was (it bobs above the volume's centre), not where the car is.
    const Transform& t =
        pickup->transform.childCount() > 0 ? *pickup->transform.GetChild(0) : pickup->transform;
    if (!feedback->sparkle.empty())
        Resources::TrySpawn(feedback->sparkle, t.position(), Quat{}, nullptr, &mc_.scene());
    if (feedback->sound.empty() || !mc_.effectAudioSource) return;
    auto it = pickupClips_.find(feedback->sound);
    if (it == pickupClips_.end()) it = pickupClips_.emplace(feedback->sound, TryClip(feedback->sound)).first;
    if (it->second) mc_.effectAudioSource->PlayOneShot(it->second);
}

void PickupsAndZones::GeneralCash(int cash) {
    mc_.widgets.SetText("generalCashLabel", FormatN0(cash));
    mc_.widgets.SetShown("generalCashParent", true);
    mc_.widgets.FadeIn("generalCashPivot");
    TheManager::AddLevelPoints(10);
    wallet::Add("Cash", cash);
    if (mc_.hud) mc_.hud->CountTopBar();
}

void PickupsAndZones::GeneralItem(const std::string& itemType, const std::string& itemID) {
    // An item already collected (a map piece found again on a later visit) gives nothing more.
    const std::string key = itemType + itemID;
    if (Prefs::GetInt(key) == 1) return;
    Prefs::SetInt(key, 1);
    if (itemType == ItemProperties::kMapPiece) MapCollected();
}

void PickupsAndZones::MapCollected() { mc_.widgets.FadeIn("mapCollectedParent"); }

void PickupsAndZones::DiamondCollect(const std::string& diamondID) {
    // The diamond and its collected mark are kept together: a diamond is never paid twice, nor marked
    // taken without being paid. One already marked gives nothing.
    const std::string mark = "DiamondCollected" + diamondID;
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
    mc_.widgets.FadeIn("diamondCollectParent");
    TheManager::AddLevelPoints(100);
    if (mc_.hud) mc_.hud->CountTopBar();
}

void PickupsAndZones::RestartZone(const Transform& point) {
    mc_.widgets.SetShown("faderpanel", true);
    mc_.widgets.FadeIn("faderEvent");
    if (VehicleController* c = mc_.carController) c->KillEngine();
    if (Rigidbody* rb = CarBody(mc_)) {
        rb->SetVelocity(rb->velocity() / 6.0f);
        rb->useGravity = false;
    }
    restartPosition = point.position();
    restartRotation = point.rotation();
    restartPending = true;
}

void PickupsAndZones::FinishRestart() {
    if (!restartPending) return;
    restartPending = false;
    mc_.widgets.SetShown("faderpanel", false);
    mc_.widgets.SetShown("faderEvent", false);
    if (mc_.pause) mc_.pause->UseTPSCamera();
    if (VehicleController* c = mc_.carController) c->StartEngine();
    if (SceneObject* car = mc_.Car()) TeleportCar(car, restartPosition + Vec3{0, 3, 0}, restartRotation);
    if (Rigidbody* rb = CarBody(mc_)) {
        rb->useGravity = true;
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

void PickupsAndZones::EnterNoGravityZone() {
    if (Rigidbody* rb = CarBody(mc_)) rb->useGravity = false;
    mc_.widgets.SetShown("gravityEffect", true);
    if (!gravityLoopUp_) gravityLoopUp_ = TryClip("Audios/GravityLoopUp");
    if (mc_.effectAudioSource && gravityLoopUp_) mc_.effectAudioSource->PlayOneShot(gravityLoopUp_);
    if (!gravitySoundObject)
        gravitySoundObject = Resources::TrySpawn("Misc/GravitySound", nullptr, &mc_.scene());
    if (gravitySoundObject) gravitySoundObject->SetActive(true);
}

void PickupsAndZones::ExitNoGravityZone() {
    Rigidbody* rb = CarBody(mc_);
    if (!rb || rb->useGravity) return;
    rb->useGravity = true;
    mc_.widgets.SetShown("gravityEffect", false);
    if (gravitySoundObject) gravitySoundObject->SetActive(false);
    if (!gravityDownClip_) gravityDownClip_ = TryClip("Audios/GravityDown");
    if (mc_.effectAudioSource && gravityDownClip_) mc_.effectAudioSource->PlayOneShot(gravityDownClip_);
}

void PickupsAndZones::LockedMapInfo(const std::string& mapName) {
    if (mapName == "PORT" || mapName == "COUNTRYSIDE")
        mc_.widgets.SetText("lockedMapInfo", "  New maps are coming soon! Wait for the next update!");
    else if (mapName == "BUY A CAR")
        mc_.widgets.SetText("lockedMapInfo",
                            "  You need to buy a car to explore the rest of the world! Complete the available "
                            "challenges and drive to the CAR SHOP. Remember, you are driving your TEST car right now!");
    mc_.widgets.SetText("lockedMapTitle", mapName);
    mc_.widgets.FadeIn("lockedMapParent");
}

void PickupsAndZones::DisableLockedMapInfo() { mc_.widgets.SetShown("lockedMapParent", false); }

void PickupsAndZones::AudioReverbZoneEnter() {
    if (!audioReverbZone) {
        audioReverbZone = mc_.scene().CreateObject("audioReverbZone", mc_.gameObject);
        audioReverbZone->AddComponent<AudioReverbZone>();
    }
    audioReverbZone->SetActive(true);
}
void PickupsAndZones::AudioReverbZoneExit() {
    if (audioReverbZone) audioReverbZone->SetActive(false);
}

void PickupsAndZones::DoubleScoreTrigger(SceneObject* trigger) {
    if (mc_.stunts) mc_.stunts->DoubleScore();
    mc_.widgets.FadeIn("doubleScoreEffect");
    if (trigger) trigger->SetActive(false);
}

void PickupsAndZones::RepairCarTrigger(SceneObject* trigger) {
    mc_.widgets.FadeIn("repairedEffect");
    if (trigger) trigger->SetActive(false);
    mc_.widgets.SetShown("crashedWarningParent", false);
    if (crashFinishedSmoke) {
        mc_.scene().Destroy(crashFinishedSmoke);
        crashFinishedSmoke = nullptr;
    }
    RepairCar();
}

void PickupsAndZones::RepairCar() {
    if (mc_.carController) mc_.carController->RepairBody();
}

void PickupsAndZones::CrashedCarFinished() {
    SceneObject* car = mc_.Car();
    if (!car) return;
    if (SceneObject* smoke = Resources::TrySpawn("Misc/EngineCrashedSmoke", car->transform.position(),
                                                 car->transform.rotation(), car, &mc_.scene()))
        crashFinishedSmoke = smoke;
}

void PickupsAndZones::DisableEffects() {
    for (const char* n : {"doubleScoreEffect", "repairedEffect", "tireCollectedEffect"}) mc_.widgets.SetShown(n, false);
}

}  // namespace nl
