#pragma once
// What the world's concerns share: the scene's set-up references, the flags and values more than one
// of them reads or writes (pause, car reset, drift and wrong-way modes, the camera mode, the trigger
// in hand, the challenge's figures), the HUD's widgets and the sounds they play. The world controller
// owns one and hands it to each concern together with the other concerns that concern calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "world/hud/world_widgets.h"

namespace nl {

class GamePlayManager;
class VehicleController;
class SceneObject;
class AudioClip;
class AudioSource;
class EventProperties;

struct WorldState {
    // ---- Set-up ----
    GamePlayManager* gpm = nullptr;
    SceneObject* hudRoot = nullptr;
    VehicleController* carController = nullptr;
    float defaultCameraFar = 0;  // the graphics level's far plane
    float defaultRange = 0;      // the head light's range at start
    int eventLevel = 0, eventLevelNoZero = 1, eventLevelTopBar = -1;

    // ---- Shared state ----
    bool paused = false;
    bool resetingCar = false, restartingCar = false;
    Vec3 jumpedPoint;
    bool driftEventMode = false, wrongWay = false, activateWrongWay = false;
    bool eventMenu = false;  // the stake dialog is open
    float mileMultiplier = 1;
    float closestDistance = 1000000;
    bool headLightsOn = false;
    std::string currentCameraMode = "TPS";
    int currentCameraModeNumber = 0;
    bool usingCinematicCamera = false;
    int previousCinematicRandom = 0;
    float cinematicShotSeconds = 5;  // unscaled seconds a cinematic shot holds before the next
    // Set by the car's trigger dispatcher before it calls an operation that acts on its volume.
    SceneObject* triggerObject = nullptr;
    // The challenge record of the starter the car stands in (the challenges read it).
    EventProperties* eventProperties = nullptr;
    Quat speedCameraRot;
    float requiredSpeed = 0;
    int currentReward = 0;
    int eventBoostDiamond = 1;
    // The car's best jump as it stands now: read at entry, raised by the jump scoring, shown by the HUD.
    float bestJump = 0;
    std::shared_ptr<AudioClip> generalClick, smallCrashClip, boxImpactClip;
    std::vector<std::shared_ptr<AudioClip>> crashHumanClips;
    AudioSource* effectAudioSource = nullptr;

    WorldWidgets widgets;

    // The player's car root, or nullptr.
    SceneObject* Car() const;
};

}  // namespace nl
