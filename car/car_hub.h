#pragma once
// The hub's car section: the car being built, its assembly and performance, and the mode flags and
// units the car reads every physics step. All static; the pointers into a scene are cleared by the
// objects they point at when those go (see car/the_manager_cars.cpp).
#include <array>
#include <memory>
#include <string>

#include "engine/math.h"
#include "profile/progression_hub.h"

namespace nl {

class SceneObject;
class Material;
class Texture;
class VehicleController;
class CarKeeper;
class StockCarProperties;
class CarCamera;
class CarCollision;
class PartKeeperSimple;
class Light;
class Transform;
class AudioSource;
class MotionBlurEffect;

struct CarHub : ProgressionHub {
    // ---- Car assembly ----
    // The car being built is ProgressionHub::currentCarID; its saved part and vinyl choices (currentVinylID
    // holds "CurrentVinylName").
    static std::string currentRimType, currentRimID, currentTireSizeID, currentTireType, currentHoodID,
        currentRoofScoopID, currentSpoilerID, currentVinylID, currentVinylType, currentWindowStickerID,
        currentTireSideID;
    // The assembled car and what the assembly took from it or made for it.
    static SceneObject* carObject;
    static VehicleController* carController;
    static CarCamera* carCamera;  // the follow camera (controls/VehicleCamera)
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
    // The head-light and rear-light pivots the lamp flares (props/) measure from; props/ names them
    // FrontLens::pivot and RearLensFlare::pivot.
    static Transform* headLensPivot;
    static Transform* rearLensPivot;
    static Transform* carStartTransform;
    static AudioSource* offroadAudioSource;
    // The NOS feedback the scene provides: the flame at the exhaust (shown while boosting) and the
    // camera's motion blur (on while boosting). Cleared when their objects go.
    static SceneObject* nosLightEffectParent;
    static MotionBlurEffect* motionBlurEffect;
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
    // The stance on the shown car (carObject), visual only: the wheels lean by camberValue degrees
    // (tops in, 0 to 15) and the body sits heightValue - the stock height higher (0.02 to 0.22);
    // the wheel colliders and the handling stay as they are.
    static void SetSuspension(float camberValue, float heightValue);
    // ---- The fitted looks of one car from its keys (car/car_looks.cpp) ----
    // Rims, tyres, hood, spoiler and stance of currentCarID's keys put on a spawned car (a whole car
    // template or a parts-simple one); the world assembly and the garage's shown car both use it.
    static void FitStoredLooks(SceneObject* car);
    // The stock rims, tyres, spoiler and stance of the car's own record on a spawned whole car (a car
    // the player does not own, shown in the garage); the hub's choices are left as they were.
    static void FitStockLooks(SceneObject* car);
    // Spawns "Wheels/Rims/" + currentRimID and the currentTireSizeID tyre at the car's four wheel
    // mounts into scp's rimsFirst and tiresFirst, replacing what is there (the wheels back after the
    // rim editor). An ID that names nothing gives the car's stock part, with a log line naming the key.
    static void InstantiateCurrentRims(StockCarProperties* carProperties);
    // The hood "CarParts/<car>/Hoods/<currentHoodID>" and spoiler ".../Spoilers/<currentSpoilerID>"
    // under the car's parts mount, replacing the fitted ones; "" or "000" fits none.
    static void InstantiateFittedParts(SceneObject* car);
    // The stored camber and ride height of currentCarID, checked (a value out of range gives the
    // stock one, with a log line naming the key), applied with SetSuspension.
    static void ApplyStoredStance();
    // Whether a vinyl type names one of the fitted vinyl families ("Camouflage", "Plain",
    // "PlainVinyls", "Colorful", "ColorfulVinyls"), and its folder under "Vinyls/".
    static std::string VinylFolder(const std::string& vinylType);
    // The texture of currentVinylType and currentVinylID, or nullptr (with a log line naming the keys)
    // when they name none; a name that is not a plain name (a path out of the folders) names none.
    static std::shared_ptr<Texture> FittedVinyl();
    // The colour stored under key; fallback when none is stored, and also (with a log line naming the
    // key) when the stored value is not a colour. The stored value is left as it is.
    static Color StoredColor(const std::string& key, const Color& fallback);
    // stockCarViewDistance of the StockCarProperties on carObject.
    static float stockCarViewDistance();
    static void ResetCars();

    // A hub pointer of a folder above the car that must be cleared like the car's own when the car
    // piece it points into goes (the camera the flares fade by). Registered once by that folder's module.
    static void ForgetWithCarPieces(Transform** slot);
    // The whole hub's reset (TheManager::Reset), set by the app's module registration; the car's test
    // drive starts from it. Unset, the car resets its own sections and the progression.
    static void (*resetHub)();

    // ---- Performance: stock values raised by the upgrade levels ----
    // The highest level of any upgrade area the garage sells; a stored level beyond 0..this is held to it.
    static constexpr int kMaxUpgradeLevel = 20;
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

    // ---- World flags and units (set by the scenes, read by the car) ----
    static std::string currentScene;
    static std::string currentMapID;
    static float mileMultiplier;
    static std::string currentSpeedUnit;
    static std::string currentDistanceUnit;
    // Mode flags the car reads every physics step: the garage, traffic, drift, drift contest, parkour.
    static bool menu, trafficMode, driftMode, driftExtremeMode, dontApplyDownforce;
    static void ResetWorld();
};

}  // namespace nl
