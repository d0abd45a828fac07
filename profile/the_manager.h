#pragma once
// The hub: cross-scene state and the operations every scene shares. All static, never instantiated;
// it lives for the whole process and survives scene changes. Each section below is owned by the
// folder named in its heading, which also defines the section's Reset function.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

class SceneObject;
class Material;
class VehicleController;
class CarKeeper;
class StockCarProperties;
class VehicleCamera;
class Component;
class CarCollision;
class PartKeeperSimple;
class Light;
class Transform;
class AudioSource;
class BlurEffect;
class Sequence;

class TheManager {
public:
    TheManager() = delete;

    // Puts every static field back to its default (a new process, or between tests).
    static void Reset();

    // ---- Progression and economy (profile/) ----
    static std::string currentPlayerName;  // profile prefix of composed keys; always ""
    static const std::string leagues[11];  // league names by league index
    static const int requiredCups[11];     // cups each league needs
    static int currentCarLevel;            // requiredLevel of the current car; a price factor
    static float lastWatchedRewarded;      // game time of the last rewarded video
    static float theGameHour;              // hour of the in-game day, 0 to 24
    static int i;                          // scratch counter of the hub's loops
    static void ResetProgression();

    // Level points: level n starts at 400 n^2 points.
    static int currentLevelPoint();
    static int currentLevel();
    static int requiredLevelPointForLevel(int level);
    static int LevelPointDifference();
    static int LevelPointTowardsNextLevel();
    static float currentCarPointMultiplier();
    static float currentCarAttraction();
    static float currentLevelPointMultiplier();
    static void AddLevelPoints(float levelPoint);

    // Cups and leagues; L below is the stored league index "CurrentEventLevel".
    static int currentCup();
    static std::string currentLeague(int cup);
    static int currentEventLevel(const std::string& league);
    static int cupDifference();         // 0 at the last league and outside 0 to 10
    static int cupTowardsNextLeague();  // 0 outside 0 to 10
    static int cupReward();
    static int currentBonus();
    static int bonusCashForLeague(int leagueNo);
    static int bonusSPForLeague(int leagueNo);
    static int bonusCashForLeaguePromotion(int leagueNo);
    static int desiredCashBet();
    static float loseDifficulty();
    static int currentChallengeHeat(int currentCashBet);

    // Prices.
    static int partPrice(int price);
    static int paintPrice(int price);
    static int performancePackRequiredLevel(int packLevel);

    // Settings, rewarded video and the game clock.
    static int currentGraphicsLevel();
    static int currentGearShiftingType();
    static bool shouldRewardedVideoEnabled();
    static void UpdateGameHour(float timeMinutes);

    // ---- Car assembly and performance (car/) ----
    // The car being built and its saved part and vinyl choices (currentVinylID holds "CurrentVinylName").
    static std::string currentCarID;
    static std::string currentRimType, currentRimID, currentTireSizeID, currentTireType, currentHoodID,
        currentRoofScoopID, currentSpoilerID, currentVinylID, currentVinylType, currentWindowStickerID,
        currentTireSideID;
    // The assembled car and what the assembly took from it or made for it.
    static SceneObject* carObject;
    static VehicleController* carController;
    static VehicleCamera* carCamera;
    static CarCollision* carCollision;
    static CarKeeper* carKeeper;
    static StockCarProperties* scp;
    static PartKeeperSimple* currentPartKeeperSimple;
    static SceneObject* currentPartsPosition;
    static std::array<SceneObject*, 4> currentWheelPositions;
    static SceneObject* carPartsSimple;
    // The shared car materials: a change shows on every object that uses them, in every scene.
    static std::shared_ptr<Material> carMainMaterial, hoodMat, roofMat, spoilerMat, caliperMat, windowMat,
        sideBackWindowMat, rimMat, tireSideMat, diskMat, diskMatDiffuse, wheelsLOD, carLedMat, helmetMat;
    static std::shared_ptr<Material> brakeLightMat;
    static std::shared_ptr<Material> skidMat;
    // Light-flare groups of the car.
    static SceneObject* brakeLensFlares;
    static SceneObject* backLensFlares;
    static SceneObject* reverseLensFlares;
    static SceneObject* indicatorLensFlares;
    static SceneObject* headLensFlares;
    static SceneObject* headLightsParent;
    static Light* headLight;
    static Transform* carStartTransform;
    static AudioSource* offroadAudioSource;
    static float stockFrontPositionX, stockRearPositionX;
    static float currentHeadLensFlareStrenght;
    static bool carInstantiated;
    static constexpr float softnessMultiplier = 0.92f;  // applied to the saved body gloss
    static float defaultRigidDrag;                      // the car body's drag on tarmac
    static float brakeLightsOnDefaultEmmision;          // brake-light strength with the lights idle
    // Descriptive values of the current car, copied by the performance step.
    static std::string currentCarType, currentFuelType;
    static float currentWeight;

    static void CreateCarForGamePlay(Transform* carSpawnPosition);
    static void CreateCarForMenu(Transform* carPartsPosition, bool getCar);
    static void GetMaterials();
    static void GetCurrentCarValues(bool getRealCarValues);
    static void SetPartColors();
    static void InstantiateCarCamera();
    static void InstantiateCarTemplate(Transform* carPosition);
    static void InstantiateBodyParts(bool menu);
    static void InstantiateCarPartsSimple(Transform* simplePartPosition);
    static float CurrentRimSize(const std::string& tireSizeID);
    static void SetBrakeMaterial(float emmissive);
    static void SetActiveLensFlares(bool active);
    static void RepairCarBody();
    static void EnableCarSounds(bool enabledSources);
    static void SetSuspension(float camberValue, float heightValue);  // has no effect
    // stockCarViewDistance of the StockCarProperties on carObject.
    static float stockCarViewDistance();

    // Performance: stock values raised by the upgrade levels.
    static int currentEngineLevel, currentTransmissionLevel, currentTurboLevel, currentTireLevel,
        currentSuspensionLevel, currentChassisLevel;
    static float engineTorqueToSet, maxSpeedToSet, steerHelperToSet, gearDelayToSet, turboToSet;
    static float currentOffroadAbility;
    static float transmissionBarMultiplier;
    static float normalizedTorque, normalizedHandling, normalizedOffroad;
    static float maxNosTank;
    static std::string currentDriveline;
    static void GetCurrentPerformanceValues();
    static void GetStockPerformanceValues();
    static void GetPerformanceValues();
    static void SetCarPerformance();
    static void GetNormalizedPerformanceValues(bool getRealStockValues);
    static std::string defaultDrivelineTransmission();
    static void RefillNOSTank();
    static void ResetPerformance();
    static void ResetCars();

    // ---- World flags and units (world/) ----
    static std::string currentScene;
    static std::string currentMapID;
    static float mileMultiplier;
    static std::string currentSpeedUnit;
    static std::string currentDistanceUnit;
    // Mode flags the car reads every physics step: the garage, traffic, drift, drift contest, parkour.
    static bool menu, trafficMode, driftMode, driftExtremeMode, dontApplyDownforce;
    static void ResetWorld();

    // ---- Tween replays (shell/) ----
    // Each enables the object's tween of that kind and restarts it from its beginning; the values,
    // duration and curve are the tween component's own. An object without one is left as it is.
    static void AlphaTweener(SceneObject* objectToTween);
    static void PositionTweener(SceneObject* objectToTween);
    static void ScaleTweener(SceneObject* objectToTween);
    static void RotationTweener(SceneObject* objectToTween);
    static void ColorTweener(SceneObject* objectToTween);
    // Ramps a camera blur from 0 up to blurSize over time seconds of unscaled time, so it also runs
    // while the game is paused. Start it on a component: StartSequence(TheManager::IncreaseBlur(...)).
    static Sequence IncreaseBlur(float blurSize, float time, BlurEffect* blurEffect);
    static void ResetShell();

    // ---- Lamp flares (props/) ----
    // The camera the lamp flares fade by; set by each scene's set-up, cleared on every reset.
    static Transform* cameraPosition;
    static void ResetProps();
};

}  // namespace nl
