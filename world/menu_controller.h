#pragma once
// The free-roam world's controller. It routes: the HUD, the stunt scoring, the pickups and zones, the
// pause screen and settings, the market and shops, the map areas and the touch controls are each their
// own class (world/hud, stunts, pickups, pause, market, areas, touch); this component owns them, keeps
// the state they share under the names the world uses, runs them in the frame order and registers
// every operation by name for buttons, triggers and the input script.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "world/hud/world_widgets.h"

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
class CarRescue;
class CarTriggers;
class Transform;

class MenuController : public Component {
public:
    MenuController();
    ~MenuController() override;

    // ---- Set-up ----
    GamePlayManager* gpm = nullptr;
    SceneObject* hudRoot = nullptr;
    VehicleController* carController = nullptr;
    float defaultCameraFar = 0;  // the graphics level's far plane
    float defaultRange = 0;      // the head light's range at start
    static float defMinFOV, defMaxFOV;
    static const char* const kHeadLightsTip;  // the first drive's message: how to switch them on
    int eventLevel = 0, eventLevelNoZero = 1, eventLevelTopBar = -1;

    // ---- State the concerns share ----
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
    std::shared_ptr<AudioClip> generalClick, smallCrashClip, boxImpactClip;
    std::vector<std::shared_ptr<AudioClip>> crashHumanClips;
    AudioSource* effectAudioSource = nullptr;

    WorldWidgets widgets;
    std::unique_ptr<DrivingHud> hud;
    std::unique_ptr<StuntScoring> stunts;
    std::unique_ptr<PickupsAndZones> pickups;
    std::unique_ptr<PauseMenu> pause;
    std::unique_ptr<CameraModes> cameras;
    std::unique_ptr<FreezeFrame> freezeFrame;
    std::unique_ptr<WorldMarket> market;
    std::unique_ptr<WorldAreas> areas;
    std::unique_ptr<TouchControls> touch;
    std::unique_ptr<CarRescue> rescue;
    std::unique_ptr<CarTriggers> triggers;

    // ---- Operations other Parts of the world call directly ----
    void ActivateEventTriggerParent();
    void CancelEventTrigger();
    void EventInfo(SceneObject* infoParent);
    void EventInfoLeft(SceneObject* infoParent);
    void SpeedCamera();
    void MoveCheckpointCollider();
    void StreetShowPointUp(int points);
    void StreetShowPointDown(int points);
    // Hooks the challenges set (their runner) so the world stays ignorant of them.
    std::function<void()> onEventTrigger, onEventTriggerCancel, onSpeedCamera, onCheckpoint;
    std::function<void(SceneObject*)> onEventInfo, onEventInfoLeft;
    std::function<void(int)> onStreetShowPoints;

    void SetTrafficShown(bool shown);
    int TrafficCount() const;
    // The restart zone: slows the car now, puts it above the point a second later.
    void StartRestart(Transform* point);
    // The rear-view mirror (a second camera drawn into a corner), off until the player asks.
    SceneObject* mirror = nullptr;
    void ToggleMirror();
    // The cinematic button and the "v" key: the cinematic view, or back to the chase camera.
    void ToggleCinematicCamera();

    // Calls a named operation now (interactive triggers); unknown names are logged, not thrown.
    void CallByName(const std::string& name, const std::string& arg = "");

    // The player's car root, or nullptr.
    SceneObject* Car() const;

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
