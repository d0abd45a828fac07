#pragma once
// What the car drives through: cash notes, diamonds, map pieces, restart zones, zero gravity, closed
// areas, reverb, repair, double score and tyre triggers, and the engine smoke after a crash.
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"

namespace nl {

struct WorldState;
class Component;
class DrivingHud;
class StuntScoring;
class PauseMenu;
class SceneObject;
class Transform;
class AudioClip;

class PickupsAndZones {
public:
    PickupsAndZones(WorldState& world, Component& host, DrivingHud& hud, StuntScoring& stunts,
                    PauseMenu& pause)
        : world_(world), host_(host), hud_(hud), stunts_(stunts), pause_(pause) {}

    // The taken pickup's sparkle and sound (its PickupFeedback), before the dispatcher removes it.
    void ShowPickedUp(SceneObject* pickup);
    void GeneralCash(int cash);
    void GeneralItem(const std::string& itemType, const std::string& itemID);
    void MapCollected();
    void DiamondCollect(const std::string& diamondID);
    // Starts the restart: slows the car, then one second later puts it above the point.
    void RestartZone(const Transform& point);
    void FinishRestart();  // the second half, after the wait
    void EnterNoGravityZone();
    void ExitNoGravityZone();
    void LockedMapInfo(const std::string& mapName);
    void DisableLockedMapInfo();
    // Inside a warehouse or a hangar the world's sound rings in the room (audioReverbZone on).
    void AudioReverbZoneEnter();
    void AudioReverbZoneExit();
    void DoubleScoreTrigger(SceneObject* trigger);
    void RepairCarTrigger(SceneObject* trigger);
    void TireTrigger(SceneObject*) {}
    void RepairCar();
    void CrashedCarFinished();
    void DisableEffects();

    SceneObject* audioReverbZone = nullptr;  // the room (an AudioReverbZone), made on first entry
    bool restartPending = false;
    Vec3 restartPosition;
    Quat restartRotation;
    SceneObject* gravitySoundObject = nullptr;
    SceneObject* crashFinishedSmoke = nullptr;

private:
    WorldState& world_;
    Component& host_;
    DrivingHud& hud_;
    StuntScoring& stunts_;
    PauseMenu& pause_;
    std::shared_ptr<AudioClip> gravityLoopUp_, gravityDownClip_;
    std::map<std::string, std::shared_ptr<AudioClip>> pickupClips_;  // loaded on first use
};

}  // namespace nl
