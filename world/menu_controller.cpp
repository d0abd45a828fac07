/*
 * Builds the parts of the driving world, connects them to the player's car, and routes keys, car
 * events and named operations to them. Awake collects the widgets, registers the operations and
 * loads settings and sounds; Start then hooks into the car and brings the HUD, lights and camera
 * to their opening state. Each frame Update handles the pause keys first and, unless the game is
 * paused or the market is open, feeds the car's state to the touch controls, HUD, scoring, rescue
 * and areas. Event triggers are passed on through hooks that may be unset. OnDestroy takes back
 * the pointers and callbacks that would otherwise lead into a dead scene.
 */
#include "world/menu_controller.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "car/car_camera.h"
#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/sequence.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/language_setting.h"
#include "profile/prefs.h"
#include "props/scene_utilities.h"
#include "world/areas/world_areas.h"
#include "world/car_rescue.h"
#include "world/car_triggers.h"
#include "world/challenges/world_challenges.h"
#include "world/game_play_manager.h"
#include "world/hud/driving_hud.h"
#include "world/hud/tyre_grip.h"
#include "world/map/world_map.h"
#include "world/market/world_market.h"
#include "world/pause/camera_modes.h"
#include "world/pause/freeze_frame.h"
#include "world/pause/pause_menu.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/stunts/stunt_scoring.h"
#include "world/touch/touch_controls.h"
#include "world/traffic/traffic_spawner.h"
#include "world/world_hub.h"

namespace nl {

// Static, so the values outlive one controller. Awake overwrites them when there is a car camera;
// without one they keep what they had, 0 at first.
float MenuController::defMinFOV = 0, MenuController::defMaxFOV = 0;
const char* const MenuController::kHeadLightsTip = "LIGHTS button or L: head lights on";

// Later parts take references to earlier ones, for example DrivingHud to TouchControls and
// TyreGrip, and CarTriggers to four of them. C++ initialises members in the order the class
// declares them, not the order written here, so the declarations must keep this order too, or a
// part would be built from a pointer that isn't set yet.
MenuController::MenuController()
    : freezeFrame(std::make_unique<FreezeFrame>(world, *this)),
      cameras(std::make_unique<CameraModes>(world, *this)),
      tyres(std::make_unique<TyreGrip>(world)),
      touch(std::make_unique<TouchControls>(world, *tyres)),
      hud(std::make_unique<DrivingHud>(world, *touch, *tyres)),
      stunts(std::make_unique<StuntScoring>(world, *this, *hud)),
      pause(std::make_unique<PauseMenu>(world, *this, *hud, *touch, *freezeFrame, *cameras)),
      pickups(std::make_unique<PickupsAndZones>(world, *this, *hud, *stunts, *pause)),
      market(std::make_unique<WorldMarket>(world, *hud, *freezeFrame)),
      areas(std::make_unique<WorldAreas>(world, *this)),
      rescue(std::make_unique<CarRescue>(world)),
      triggers(std::make_unique<CarTriggers>(world, *this, *this, *hud, *stunts, *pickups, *market)) {}

// Defined here, where the headers of the parts are included, because a unique_ptr needs the
// complete type to delete what it owns.
MenuController::~MenuController() = default;

namespace {
// Start already zeroes the car's speeds; this does it again a frame later, which cancels any
// motion the body picked up in between. The car is looked up after the wait, so one that has gone
// by then is skipped.
Sequence Hold(MenuController* mc) {
    co_await WaitFrame();
    if (SceneObject* car = mc->Car())
        if (auto* rb = car->GetComponent<Rigidbody>()) rb->SetVelocity({}), rb->SetAngularVelocity({});
}
// The loop has no end of its own and holds a plain pointer, so the sequence must not outlive the
// controller.
Sequence DriveKmTimer(MenuController* mc) {
    for (;;) {
        co_await WaitSeconds(1);
        mc->hud->UpdateDriveKM();
    }
}
Sequence RestartAfterWait(MenuController* mc) {
    co_await WaitSeconds(1);
    mc->pickups->FinishRestart();
}
// Reads a stored setting that may hold a bad number. For the volume, with range 0 to 1 and
// fallback 1, a stored 1.7 gives 1, -0.2 gives 0 and NaN gives 1. The finite test comes first
// because comparisons with NaN are false, so a clamp can let it through.
float StoredIn(const char* key, float lo, float hi, float fallback) {
    const float v = Prefs::GetFloat(key, fallback);
    return std::isfinite(v) ? mathf::Clamp(v, lo, hi) : fallback;
}
}  // namespace

void MenuController::Awake() {
    scene().controller = this;
    WorldHub::drivingHud = hud.get();
    // Has to come before the lookups by name that follow, since they search what is collected
    // here.
    if (hudRoot) widgets.Collect(hudRoot);
    WorldHub::mapChallengeInfoParent = widgets.Find("mapChallengeInfoParent");
    WorldHub::mapChallengeBetLabel = widgets.Label("mapChallengeBetLabel");
    WorldHub::mapChallengeNameLabel = widgets.Label("mapChallengeNameLabel");
    RegisterOperations();
    AttachChallenges(*this);  // the challenge runner: its operations, hooks and HUD
    driftEventMode = false;
    widgets.SetShown("faderpanel", false);
    // Comes before the reads of TheManager's car controller, camera and other car pointers below,
    // so that they see the current car.
    TheManager::GetCurrentCarValues(true);
    carController = TheManager::carController;
    // The stored controller type picks the on-screen steering (any other value shows none).
    pause->ShowController(Prefs::GetInt("CurrentControllerType"));
    // The distance as stored when the world opened; Start tests it to recognise a first drive.
    hud->startedDriveKM = Prefs::GetFloat("DriveKM");
    if (CarCamera* cam = TheManager::carCamera) defMinFOV = cam->minimumFOV, defMaxFOV = cam->maximumFOV;
    AudioListener::SetVolume(StoredIn("AudioVolume", 0, 1, 1));
    // One try covers the group: a clip that fails to load also skips those after it, while those
    // already loaded stay and the world still opens. The click sound is tested for first, so its
    // absence isn't logged as an error.
    try {
        if (Resources::Exists("Audios/GeneralClick.wav")) generalClick = AudioClip::Load("Audios/GeneralClick");
        crashHumanClips = AudioClip::LoadAll("Audios/CrashHuman");
        smallCrashClip = AudioClip::Load("Sounds/SmallCrash");
        boxImpactClip = AudioClip::Load("Sounds/Crash");
    } catch (const ContentError& e) {
        LogError(std::string("world sounds: ") + e.what());
    }
    // The car's shadow settings, once: its renderers take them and the editor goes.
    if (SceneObject* car = Car())
        if (auto* shadows = car->GetComponent<MeshShadowEditor>()) {
            shadows->EditRenderers();
            scene().Destroy(shadows);
        }
    headLightsOn = false;
    // Keeps the level within 1 to 10 for code that can't work with 0: a level of 0 becomes 1, 14
    // becomes 10, and 4 stays 4.
    eventLevelNoZero = std::clamp(eventLevel, 1, 10);
    hud->DisableHeadLights();
    const std::string unit = Prefs::GetString("DistanceUnit");
    // Any other stored text calls neither function, and the HUD keeps the unit it already has.
    if (unit == "KM") hud->UseKM();
    else if (unit == "Mile") hud->UseMile();
    market->LoadOffers();
    // Paired with ReleaseFirstPicture in Start; one without the other would leave the opening
    // picture in the wrong state.
    freezeFrame->FreezeFirstPicture();
}

// Runs after Awake and relies on its work: the widgets, the car pointers and the stored distance.
// Steps that need the car are skipped when there is none, so the HUD and settings are still set
// up.
void MenuController::Start() {
    if (SceneObject* car = Car()) effectAudioSource = car->GetComponent<AudioSource>();
    hud->Start();
    freezeFrame->ReleaseFirstPicture();
    if (TheManager::headLight) defaultRange = TheManager::headLight->range;
    // Copied after the head light has been read, so the areas get this car's range; without a head
    // light they get the value defaultRange already had.
    areas->headLightRange = defaultRange;
    areas->farPlane = defaultCameraFar;
    TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
    // The collision component keeps a plain pointer to triggers, which this controller owns, so
    // OnDestroy has to take it back.
    if (TheManager::carCollision) TheManager::carCollision->listener = triggers.get();
    carController = TheManager::carController;
    if (carController) {
        carController->handbrakeInput = 0;
        // The callback captures this controller and is stored on the car's controller, so it too
        // must be cleared in OnDestroy.
        carController->crashedCar = [this](float intensity) { hud->CrashedCar(intensity); };
    }
    // Back on the road by the reset key and by itself (the shared component, answering from the map).
    rescue->Attach(Car());
    // Called once directly because the timer waits a second before its own first update.
    hud->UpdateDriveKM();
    StartSequence(DriveKmTimer(this));
    // Stops the car now; Hold repeats it after one frame.
    if (SceneObject* car = Car())
        if (auto* rb = car->GetComponent<Rigidbody>()) rb->SetVelocity({}), rb->SetAngularVelocity({});
    StartSequence(Hold(this));
    // Type 1 means manual; any other value falls back to automatic.
    if (TheManager::currentGearShiftingType() == 1) hud->EnableManualShifting();
    else hud->EnableAutomaticShifting();
    pause->ApplySensitivities();
    hud->SetGuiSizes();
    pause->UseTPSCamera();
    pause->ApplyCameraDistance();
    hud->ResetCarInputs();
    hud->UpdateTopBar();
    // The lights start off (Awake switched them off); the player switches them on. On the first
    // drive in the world (nothing driven yet) a tip says how.
    if (hud->startedDriveKM <= 0) pause->OpenMessageYield(2, kHeadLightsTip);
    // The rear-view mirror: a camera on the car looking back, drawn into the HUD's mirror while on.
    if (SceneObject* car = Car(); car && !mirror) {
        // A child of the car, so it moves with it. The test for an existing mirror above keeps a
        // second camera from being made.
        mirror = scene().CreateObject("MirrorCamera", car);
        // Relative to the car: 1.3 up and 0.4 towards its rear, with the half turn about the
        // vertical axis below making the view look backwards.
        mirror->transform.SetLocalPosition({0, 1.3f, -0.4f});
        mirror->transform.SetLocalRotation(Quat::Euler(0, 180, 0));
        auto* cam = mirror->AddComponent<Camera>();
        cam->renderToTexture = true;
        cam->targetScale = 0.5f;  // the mirror shows a band of the picture at about half its size
        cam->fieldOfView = 40;
        cam->farClipPlane = 200;
        cam->depth = -1;
        // Starts switched off, and the HUD's view is hidden below to match; ToggleMirror then
        // changes the two together.
        mirror->SetActive(false);
    }
    widgets.SetShown("mirrorView", false);
}

// While paused the back keys are tested before the pause key, and the else lets only one branch
// act. A press that counts as both therefore steps back one screen instead of resuming the drive.
void MenuController::Update() {
    // Escape pauses the drive, and on the pause screen steps back; the controller's Start toggles.
    if (paused && (Input::GetKeyDown(kBackKey) || Input::GetKeyDown("escape")))
        pause->Back();
    else if (Input::GetKeyDown(kPauseKey))
        paused ? pause->PlayGame() : pause->PauseGame();
    // Comes after the pause keys, which must work on the pause screen. Everything below stands
    // still meanwhile: camera keys, the shot clock, scoring, rescue and the area check.
    if (paused || market->open) return;
    if (Input::GetKeyDown(kCameraKey)) pause->ChangeCamera();
    if (Input::GetKeyDown("v")) ToggleCinematicCamera();
    // The clock counts unscaled time, so a shot lasts cinematicShotSeconds of real time even when
    // the game runs at half speed. Outside the cinematic camera it is held at 0, which gives the
    // next first shot its full length.
    if (usingCinematicCamera) {
        // A cinematic shot holds a few seconds, then the camera fades to another one.
        cinematicShotClock_ += Time::unscaledDeltaTime;
        if (cinematicShotClock_ >= cinematicShotSeconds) cinematicShotClock_ = 0, cameras->ChangeCinematicCameraPosition();
    } else {
        cinematicShotClock_ = 0;
    }
    if (Input::GetKeyDown("l")) hud->HeadLightsButton();
    if (Input::GetKeyDown("t")) touch->Toggle();
    touch->Update(Time::deltaTime);
    hud->Update();
    CarCollision* cc = TheManager::carCollision;
    // Built anew each frame. Without a collision component, controller or car the matching fields
    // keep their defaults or read false, and scoring still gets its step.
    StuntScoring::CarState st;
    if (cc) st.grounded = cc->grounded, st.firstTimeGrounded = cc->firstTimeGrounded, st.touched = cc->touched,
               st.placed = cc->placed;
    st.drifting = carController && carController->driftingNow;
    if (SceneObject* car = Car()) st.position = car->transform.position();
    stunts->Step(st, Time::deltaTime);
    rescue->Update(Time::deltaTime);
    if (SceneObject* car = Car()) {
        const Vec3 p = car->transform.position();
        // Gives an empty name between the areas. The spawn test below passes only while
        // offroadParent is missing or destroyed, so the countryside isn't spawned again each frame
        // but does return on a later visit if it was removed.
        areas->currentArea = WorldMap::Get().AreaAt(p.x, p.z);
        // The countryside spawns on first entry into its part of the map, whichever way the car comes
        // (its road's switch, or across the grass): its rect begins well short of the hills.
        if (areas->currentArea == "Offroad" && gpm && (!gpm->offroadParent || gpm->offroadParent->destroyed()))
            areas->EnableOffroad();
        // Static, so the table is built once and not each frame. It turns area names into the
        // player's wording, such as COUNTRYSIDE for "Offroad"; an empty or unlisted name shows ON
        // THE ROAD.
        static const std::map<std::string, std::string> names = {
            {"City", "CITY"}, {"Port", "PORT"}, {"Offroad", "COUNTRYSIDE"}, {"Airport", "AIRPORT"}};
        auto it = names.find(areas->currentArea);
        widgets.SetText("areaLabel", it == names.end() ? "ON THE ROAD" : it->second);
    }
}

// Hands the mirror camera's picture to the HUD each frame while the mirror is on, so a target
// texture that appears late or is replaced gets picked up. Until there is one, the widget keeps
// its texture.
void MenuController::LateUpdate() {
    if (mirror && mirror->activeSelf())
        if (SceneObject* view = widgets.Find("mirrorView"))
            if (auto* tex = view->GetComponent<UiTexture>())
                if (auto* cam = mirror->GetComponent<Camera>(); cam && cam->targetTexture) tex->mainTexture = cam->targetTexture;
}

// Each shared pointer is cleared only if it still belongs to this controller. If another world has
// already put its own there, clearing it blindly would cut that world off.
void MenuController::OnDestroy() {
    // The world's references point into this scene: none outlives it.
    if (WorldHub::menuController == this) WorldHub::Reset();
    if (WorldHub::drivingHud == hud.get()) WorldHub::drivingHud = nullptr;
    if (TheManager::carCollision && TheManager::carCollision->listener == triggers.get())
        TheManager::carCollision->listener = nullptr;
    // The callback from Start captures this controller and must go with it. Comparing with
    // TheManager first avoids writing through a pointer to a car controller that has since been
    // replaced.
    if (carController && TheManager::carController == carController) carController->crashedCar = nullptr;
}

void MenuController::SetTrafficShown(bool shown) { areas->SetTrafficShown(shown); }

// Any missing link, from the manager through the spawner object to its component, counts as no
// traffic, so callers need no checks of their own.
int MenuController::TrafficCount() const {
    if (gpm && gpm->trafficSpawnerObject)
        if (auto* t = gpm->trafficSpawnerObject->GetComponent<TrafficSpawner>()) return t->ActiveCount();
    return 0;
}

// This and the forwarders below test their hook first, so a trigger that fires while no hook is
// set does nothing.
void MenuController::ActivateEventTriggerParent() {
    if (onEventTrigger) onEventTrigger();
}
// Without a hook the panel is still hidden, so that cancelling doesn't leave it on the screen.
void MenuController::CancelEventTrigger() {
    if (onEventTriggerCancel) onEventTriggerCancel();
    else widgets.SetShown("eventTriggerParent", false);
}
void MenuController::EventInfo(SceneObject* infoParent) {
    if (onEventInfo) onEventInfo(infoParent);
}
void MenuController::EventInfoLeft(SceneObject* infoParent) {
    if (onEventInfoLeft) onEventInfoLeft(infoParent);
}
void MenuController::SpeedCamera() {
    if (onSpeedCamera) onSpeedCamera();
}
void MenuController::MoveCheckpointCollider() {
    if (onCheckpoint) onCheckpoint();
}
void MenuController::StreetShowPointUp(int points) {
    if (onStreetShowPoints) onStreetShowPoints(points);
}
// Uses the same hook as StreetShowPointUp with the sign turned: 50 points down arrives as -50.
void MenuController::StreetShowPointDown(int points) {
    if (onStreetShowPoints) onStreetShowPoints(-points);
}

// The zone restart begins at once and FinishRestart follows a second later. The point is used only
// before the wait, so it needn't live that long; a null point starts neither step.
void MenuController::StartRestart(Transform* point) {
    if (!point) return;
    pickups->RestartZone(*point);
    StartSequence(RestartAfterWait(this));
}

// An empty name means the trigger has nothing to call and passes silently. An unknown one is
// logged and dropped, so a wrong name in the scene's data doesn't stop the drive.
void MenuController::CallByName(const std::string& name, const std::string& arg) {
    if (name.empty()) return;
    if (!HasOperation(name)) {
        LogError("world: no operation named \"" + name + "\" for a trigger");
        return;
    }
    CallOperation(name, arg);
}

// Fills the row even when there is no car: position and speed are then 0, and the distance to the
// nearest starter is measured from the origin.
void MenuController::ReportTelemetry(Telemetry& row) {
    SceneObject* car = Car();
    const Vec3 p = car ? car->transform.position() : Vec3{};
    row.Add("x", p.x);
    row.Add("y", p.y);
    row.Add("z", p.z);
    row.Add("speed_kmh", carController ? carController->speed : 0.0f, 2);
    row.Add("cash", Prefs::GetInt("Cash"));
    row.Add("diamonds", Prefs::GetInt("Diamond"));
    row.Add("area", areas->currentArea.empty() ? std::string("-") : areas->currentArea);
    row.Add("drift_score", stunts->scoreToShow, 1);
    row.Add("jump_score", stunts->jumpScore, 1);
    // The nearest challenge starter.
    std::string kind = "-";
    // -1 stands for none found yet, so the first child is taken whatever its distance. Children at
    // 40, 25 and 60 metres give 25 and the second one's name; with no children the row shows "-"
    // and -1.
    float nearest = -1;
    if (WorldHub::currentEventParent)
        for (Transform* t : WorldHub::currentEventParent->transform.children()) {
            const float d = Vec3::Distance(t->position(), p);
            if (nearest < 0 || d < nearest) nearest = d, kind = t->gameObject->name;
        }
    row.Add("starter", kind);
    row.Add("starter_m", nearest, 0);
    row.Add("traffic", TrafficCount());
}

// Ties the names used by buttons, triggers and scripts to the parts. The lambdas look up the parts
// and their values when called, not when registered.
void MenuController::RegisterOperations() {
    // Wraps a function without arguments into the form that takes text, and ignores the text. The
    // function is captured by value because this helper's locals are gone by the time the
    // operation runs.
    auto op = [this](const char* name, std::function<void()> fn) {
        RegisterOperation(name, [fn](const std::string&) { fn(); });
    };
    // Turns an operation's text into a number without letting an exception out: "0.8" gives 0.8,
    // and text that doesn't start with a number, or is out of range, gives 0.
    auto f = [](const std::string& a) {
        try {
            return std::stof(a);
        } catch (...) {
            return 0.0f;
        }
    };
    // HUD and driving buttons.
    op("UseKM", [this] { hud->UseKM(); });
    op("UseMile", [this] { hud->UseMile(); });
    RegisterOperation("SetGuiSizeValue", [this, f](const std::string& a) { hud->SetGuiSizeValue(f(a)); });
    op("ManualShiftingButton", [this] { hud->ManualShiftingButton(); });
    op("AutomaticShiftingButton", [this] { hud->AutomaticShiftingButton(); });
    op("GearUp", [this] { hud->GearUp(); });
    op("GearDown", [this] { hud->GearDown(); });
    op("HeadLightsButton", [this] { hud->HeadLightsButton(); });
    op("AbsButton", [this] { hud->AbsButton(); });
    op("EspButton", [this] { hud->EspButton(); });
    op("DriftGripButton", [this] { hud->DriftGripButton(); });
    op("ResetCar", [this] { rescue->ResetCar(); });
    op("ResetToRoad", [this] { rescue->PutOnNearestRoad(); });
    // For scripted runs: the car at a named object of the scene (a pickup, a starter), as it faces.
    RegisterOperation("PlaceCarAt", [this](const std::string& name) {
        SceneObject* target = scene().Find(name);
        // Throws where the arrow operation below ignores a missing object, so a script with a
        // wrong name doesn't carry on from the wrong place.
        if (!target) throw std::runtime_error("PlaceCarAt: the scene has no object \"" + name + "\"");
        if (SceneObject* car = Car())
            TeleportCar(car, target->transform.position(), car->transform.rotation());
    });
    op("ExtraNos", [this] { hud->ExtraNos(stunts->scoreToShow); });
    op("DisableExtraNosLabel", [this] { widgets.SetShown("extraNosLabel", false); });
    RegisterOperation("HideWidget", [this](const std::string& a) { widgets.SetShown(a, false); });
    op("Noop", [] {});
    // Stunts.
    op("CashBonusAreaEnter", [this] { stunts->CashBonusAreaEnter(); });
    op("CashBonusAreaExit", [this] { stunts->CashBonusAreaExit(); });
    op("FinishedScore", [this] { stunts->FinishedScore(); });
    op("CollidedCar", [this] { stunts->CollidedCar(); });
    op("DisableScorePopup", [this] { widgets.SetShown("scorePopupParent", false); });
    op("DisableGeneralScore", [this] { widgets.SetShown("generalScoreParent", false); });
    // Pickups and zones.
    op("EnterNoGravityZone", [this] { pickups->EnterNoGravityZone(); });
    op("ExitNoGravityZone", [this] { pickups->ExitNoGravityZone(); });
    op("AudioReverbZoneEnter", [this] { pickups->AudioReverbZoneEnter(); });
    op("AudioReverbZoneExit", [this] { pickups->AudioReverbZoneExit(); });
    // This operation and the next two act on triggerObject as it stands at the call, so it has to
    // be set before they are called.
    op("RepairCarTrigger", [this] { pickups->RepairCarTrigger(triggerObject); });
    op("DoubleScoreTrigger", [this] { pickups->DoubleScoreTrigger(triggerObject); });
    op("TireTrigger", [this] { pickups->TireTrigger(triggerObject); });
    op("RepairCar", [this] { pickups->RepairCar(); });
    op("CrashedCarFinished", [this] { pickups->CrashedCarFinished(); });
    op("DisableGeneralCash", [this] { widgets.SetShown("generalCashParent", false); });
    op("DisableDiamond", [this] { widgets.SetShown("diamondCollectParent", false); });
    op("DisableMapCollected", [this] { widgets.SetShown("mapCollectedParent", false); });
    op("DisableGravityEffect", [this] { widgets.SetShown("gravityEffect", false); });
    op("DisableEffects", [this] { pickups->DisableEffects(); });
    op("DisableLockedMapInfo", [this] { pickups->DisableLockedMapInfo(); });
    // Pause, settings and cameras.
    op("PauseGame", [this] { pause->PauseGame(); });
    op("PlayGame", [this] { pause->PlayGame(); });
    op("OpenPauseSettings", [this] { pause->OpenPauseSettings(); });
    op("OpenPauseGeneral", [this] { pause->OpenPauseGeneral(); });
    RegisterOperation("SetArrowSensitivity", [this, f](const std::string& a) { pause->SetArrowSensitivity(f(a)); });
    RegisterOperation("SetSteeringWheelSensitivity",
                      [this, f](const std::string& a) { pause->SetSteeringWheelSensitivity(f(a)); });
    RegisterOperation("SetTiltSensitivity", [this, f](const std::string& a) { pause->SetTiltSensitivity(f(a)); });
    RegisterOperation("SetAudioVolume", [this, f](const std::string& a) { pause->SetAudioVolume(f(a)); });
    RegisterOperation("SetCameraViewDistance", [this, f](const std::string& a) { pause->SetCameraViewDistance(f(a)); });
    RegisterOperation("SetLanguage", [](const std::string& a) { ChooseLanguage(a); });
    // One action with the controller type as its number: 0 for arrows, 1 for the steering wheel, 2
    // for tilt.
    op("ActivateArrowsController", [this] { pause->ActivateController(0); });
    op("ActivateSteeringController", [this] { pause->ActivateController(1); });
    op("ActivateTiltController", [this] { pause->ActivateController(2); });
    op("ToggleTouchControls", [this] { touch->Toggle(); });
    op("ChangeCamera", [this] { pause->ChangeCamera(); });
    op("UseTPSCamera", [this] { pause->UseTPSCamera(); });
    op("UseInsideCamera", [this] { pause->UseInsideCamera(); });
    op("UseHoodCamera", [this] { pause->UseHoodCamera(); });
    op("UseCinematicCamera", [this] { cameras->UseCinematicCamera(); });
    op("ChangeCinematicCameraPosition", [this] { cameras->ChangeCinematicCameraPosition(); });
    op("DisableCinematicFade", [this] { cameras->DisableCinematicFade(); });
    op("ToggleCinematicCamera", [this] { ToggleCinematicCamera(); });
    op("FreezeFrame", [this] { freezeFrame->Start(); });
    op("DisableBlur", [this] { freezeFrame->DisableBlur(); });
    op("ToggleMirror", [this] { ToggleMirror(); });
    op("RestartGameButton", [this] { pause->RestartGameButton(); });
    op("BackToGarageButton", [this] { pause->BackToGarageButton(); });
    RegisterOperation("OpenMessage", [this](const std::string& a) { pause->OpenMessage(a); });
    op("DisableMessage", [this] { widgets.SetShown("messageParent", false); });
    // Market and shops.
    op("OpenMarket", [this] { market->OpenMarket(); });
    op("CloseMarket", [this] { market->CloseMarket(); });
    // Rounds instead of cutting off, so 1.6 picks offer 2. AskConfirmation ignores a number for
    // which there is no offer.
    RegisterOperation("MarketOffer", [this, f](const std::string& a) { market->AskConfirmation(static_cast<int>(std::lround(f(a)))); });
    op("MarketConfirm", [this] { market->Confirm(); });
    op("MarketCloseConfirmation", [this] { market->CloseConfirmation(); });
    op("MarketCloseNotEnough", [this] { market->CloseNotEnoughDiamonds(); });
    op("MarketContinue", [this] { market->ContinueButton(); });
    op("EnterShop", [this] { market->EnterShop(); });
    // Areas.
    // The arrow over the car towards a named object (the input script and scene elements name it).
    RegisterOperation("InstantiateNavArrow", [this](const std::string& target) {
        SceneObject* t = scene().Find(target);
        SceneObject* car = Car();
        // If the target or the car is missing, no arrow is made and nothing is reported.
        if (t && car) areas->InstantiateNavArrow(&t->transform, &car->transform);
    });
    op("EnableCity", [this] { areas->EnableCity(); });
    op("DisableCity", [this] { areas->DisableCity(); });
    op("EnablePort", [this] { areas->EnablePort(); });
    op("DisablePort", [this] { areas->DisablePort(); });
    op("EnableOffroad", [this] { areas->EnableOffroad(); });
    op("DisableOffroad", [this] { areas->DisableOffroad(); });
    op("EnableAirport", [this] { areas->EnableAirport(); });
    op("DisableAirport", [this] { areas->DisableAirport(); });
    // Registered with empty bodies so that CallByName finds these names and doesn't log an error
    // when a trigger uses one.
    for (const char* none : {"DisableTerrain", "ActivateTerrain", "DisableCityProps", "ActivateCityProps",
                             "UnlockMapLocked", "OpenEventMenu"})
        op(none, [] {});
}

// Shared by the V key and the operation of the same name. Leaving the cinematic view goes to the
// TPS camera, whichever camera was in use before.
void MenuController::ToggleCinematicCamera() {
    if (usingCinematicCamera) pause->UseTPSCamera();
    else cameras->UseCinematicCamera();
}

// The widget takes its state from the camera object after the switch, so the two can't drift apart
// here. Does nothing if Start made no mirror because there was no car.
void MenuController::ToggleMirror() {
    if (!mirror) return;
    mirror->SetActive(!mirror->activeSelf());
    widgets.SetShown("mirrorView", mirror->activeSelf());
}

}  // namespace nl
