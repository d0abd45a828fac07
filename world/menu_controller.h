#pragma once
// The free-roam world's controller. It routes: the HUD, the stunt scoring, the pickups and zones, the
// pause screen and settings, the market and shops, the map areas and the touch controls are each their
// own class (world/hud, stunts, pickups, pause, market, areas, touch); this component owns them and the
// state they share (WorldState, reachable here under the names the world uses), runs them in the frame
// order and registers every operation by name for buttons, triggers and the input script.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "world/world_operations.h"
#include "world/world_state.h"

namespace nl {

class GamePlayManager;
class VehicleController;
class SceneObject;
class Collider;
class AudioClip;
class AudioSource;
class EventProperties;
class DrivingHud;
class StuntScoring;
class PickupsAndZones;
class PauseMenu;
class CameraModes;
class FreezeFrame;
class WorldMarket;
class WorldAreas;
class TouchControls;
class TyreGrip;
class CarRescue;
class CarTriggers;
class Transform;

class MenuController : public Component, public WorldOperations {
public:
    MenuController();
    ~MenuController() override;

    // What the concerns share; the fields below keep the world's names for it.
    WorldState world;

    // ---- Set-up ----
    GamePlayManager*& gpm = world.gpm;
    SceneObject*& hudRoot = world.hudRoot;
    VehicleController*& carController = world.carController;
    float& defaultCameraFar = world.defaultCameraFar;
    float& defaultRange = world.defaultRange;
    static float defMinFOV, defMaxFOV;
    static const char* const kHeadLightsTip;  // the first drive's message: how to switch them on
    int& eventLevel = world.eventLevel;
    int& eventLevelNoZero = world.eventLevelNoZero;
    int& eventLevelTopBar = world.eventLevelTopBar;

    // ---- State the concerns share ----
    bool& paused = world.paused;
    bool& resetingCar = world.resetingCar;
    bool& restartingCar = world.restartingCar;
    Vec3& jumpedPoint = world.jumpedPoint;
    bool& driftEventMode = world.driftEventMode;
    bool& wrongWay = world.wrongWay;
    bool& activateWrongWay = world.activateWrongWay;
    bool& eventMenu = world.eventMenu;
    float& mileMultiplier = world.mileMultiplier;
    float& closestDistance = world.closestDistance;
    bool& headLightsOn = world.headLightsOn;
    std::string& currentCameraMode = world.currentCameraMode;
    int& currentCameraModeNumber = world.currentCameraModeNumber;
    bool& usingCinematicCamera = world.usingCinematicCamera;
    int& previousCinematicRandom = world.previousCinematicRandom;
    float& cinematicShotSeconds = world.cinematicShotSeconds;
    SceneObject*& triggerObject = world.triggerObject;
    EventProperties*& eventProperties = world.eventProperties;
    Quat& speedCameraRot = world.speedCameraRot;
    float& requiredSpeed = world.requiredSpeed;
    int& currentReward = world.currentReward;
    int& eventBoostDiamond = world.eventBoostDiamond;
    std::shared_ptr<AudioClip>& generalClick = world.generalClick;
    std::shared_ptr<AudioClip>& smallCrashClip = world.smallCrashClip;
    std::shared_ptr<AudioClip>& boxImpactClip = world.boxImpactClip;
    std::vector<std::shared_ptr<AudioClip>>& crashHumanClips = world.crashHumanClips;
    AudioSource*& effectAudioSource = world.effectAudioSource;
    WorldWidgets& widgets = world.widgets;

    // The concerns, in the order they are made (each gets the ones before it that it calls).
    std::unique_ptr<FreezeFrame> freezeFrame;
    std::unique_ptr<CameraModes> cameras;
    std::unique_ptr<TyreGrip> tyres;
    std::unique_ptr<TouchControls> touch;
    std::unique_ptr<DrivingHud> hud;
    std::unique_ptr<StuntScoring> stunts;
    std::unique_ptr<PauseMenu> pause;
    std::unique_ptr<PickupsAndZones> pickups;
    std::unique_ptr<WorldMarket> market;
    std::unique_ptr<WorldAreas> areas;
    std::unique_ptr<CarRescue> rescue;
    std::unique_ptr<CarTriggers> triggers;

    // ---- Operations other Parts of the world call directly ----
    void ActivateEventTriggerParent() override;
    void CancelEventTrigger() override;
    void EventInfo(SceneObject* infoParent) override;
    void EventInfoLeft(SceneObject* infoParent) override;
    void SpeedCamera() override;
    void MoveCheckpointCollider() override;
    void StreetShowPointUp(int points) override;
    void StreetShowPointDown(int points) override;
    // Hooks the challenges set (their runner) so the world stays ignorant of them.
    std::function<void()> onEventTrigger, onEventTriggerCancel, onSpeedCamera, onCheckpoint;
    std::function<void(SceneObject*)> onEventInfo, onEventInfoLeft;
    std::function<void(int)> onStreetShowPoints;

    void SetTrafficShown(bool shown);
    int TrafficCount() const;
    // The restart zone: slows the car now, puts it above the point a second later.
    void StartRestart(Transform* point) override;
    // The rear-view mirror (a second camera drawn into a corner), off until the player asks.
    SceneObject* mirror = nullptr;
    void ToggleMirror();
    // The cinematic button and the "v" key: the cinematic view, or back to the chase camera.
    void ToggleCinematicCamera();

    // Calls a named operation now (interactive triggers); unknown names are logged, not thrown.
    void CallByName(const std::string& name, const std::string& arg = "") override;

    // The player's car root, or nullptr.
    SceneObject* Car() const { return world.Car(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void ReportTelemetry(Telemetry& row) override;

private:
    void RegisterOperations();
    float cinematicShotClock_ = 0;
};

}  // namespace nl
