#pragma once
// The editor-made records of a car and its parts: plain data read from the car's content file.
// Code only reads them, apart from the few run-time fields named below.
#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;
class Transform;
class EventProperties;

// The definition of one car, on the root of its template "CarPlexas/" + ID + "_Car".
class StockCarProperties : public Component {
public:
    std::string carID;
    int requiredLevel = 0;
    int price = 0;
    bool diamondPrice = false;  // true: price is in diamonds
    Color stockColor = Color::White();
    float stockBodySoftness = 0.97f;
    Color stockRimColor = Color::White();
    std::string stockTireSizeID = "040";
    std::string stockTireType = "Standard";
    std::string stockRimID;
    bool crossBike = false;
    float stockTorque = 0;
    float stockTopSpeed = 0;  // km/h
    float stockHandling = 0;
    float stockTireTime = 0, stockDurability = 0;
    std::string stockTransmissionType;
    float stockGearDelay = 0;  // seconds
    float stockAccelerationMenu = 0, stockTopSpeedMenu = 0, stockHandlingMenu = 0;
    int electricLevel = 0;
    float stockRimMetallic = 0, stockRimSoftness = 0;
    Color stockWindowColor = Color::Clear();
    std::string stockBuildType;
    float stockCamber = 0;
    float stockSuspensionHeight = 0;
    float stockCarAttraction = 0;
    float stockLevelPointMultiplier = 1;
    Color stockFrontLightColor = Color::White(), stockRearLightColor = Color::White();
    float stockCarViewDistance = 6;
    Color stockCaliperColor = Color::White();
    float stockOffroadAbility = 1;
    float aerodynamicMultiplier = 1;
    std::string carType, fuelType;
    float weight = 0;
    // Written when the car is spawned: local x of the front and rear wheel colliders.
    float stockFrontPositionX = 0, stockRearPositionX = 0;
    // The car's own tyres and rims on its four wheels; four empty slots unless authored.
    std::array<SceneObject*, 4> tiresFirst{};
    std::array<SceneObject*, 4> rimsFirst{};
    float headLensStrenght = 1;  // brightness factor of the head-light flares

    void Configure(const ComponentData& d) override;
};

// Scene references inside one car template.
class CarKeeper : public Component {
public:
    Transform* hoodCameraTransform = nullptr;
    Transform* insideCameraTransform = nullptr;
    SceneObject* wheelTransforms = nullptr;
    SceneObject* shadowProjector = nullptr;
    SceneObject* ledProjector = nullptr;  // made at run time when LEDs are fitted
    bool updateEnginePitch = false;
    std::vector<float> enginePitch;      // maximum engine-sound pitch per engine level
    Transform* rearLensPivot = nullptr;  // set at run time
    Transform* headLensPivot = nullptr;  // set at run time
    SceneObject* frontSteerParent = nullptr;
    bool headLightSteer = false;
    float skidAudioPitch = 1;
    SceneObject* frontWheelCollider = nullptr;
    SceneObject* rearWheelCollider = nullptr;
    SceneObject* frontWheelTransform = nullptr;
    SceneObject* rearWheelTransform = nullptr;
    SceneObject* speedArrow = nullptr;
    SceneObject* rpmArrow = nullptr;
    SceneObject* riderHead = nullptr;

    void Configure(const ComponentData& d) override;
};

// Mount points of a car, on the car template and on its simple parts template.
class PartKeeperSimple : public Component {
public:
    SceneObject* partsParentPosition = nullptr;
    // Front-left, front-right, rear-left, rear-right.
    std::array<SceneObject*, 4> wheelPositions{};
    Transform* roofScoopPosition = nullptr;

    void Configure(const ComponentData& d) override;
};

// The car's light-flare groups, each shown or hidden as a whole.
class LensFlaresArray : public Component {
public:
    SceneObject* brakelights = nullptr;
    SceneObject* headlights = nullptr;
    SceneObject* reverselights = nullptr;
    SceneObject* indicators = nullptr;
    SceneObject* backlights = nullptr;

    void Configure(const ComponentData& d) override;
};

// On each rim and tyre template: the part's ID and base price.
class PartProperties : public Component {
public:
    std::string partNo;
    int price = 0;
    std::string name;

    void Configure(const ComponentData& d) override;
};

// A collectible in the world; its key (itemType + itemID) reads 1 once collected. A collected item
// removes itself on creation, except a map piece: that one is there again on every visit, and taking it
// again gives nothing (PickupsAndZones::GeneralItem).
class ItemProperties : public Component {
public:
    static constexpr const char* kMapPiece = "CollectibleMap";

    std::string itemType;
    std::string itemID;

    void Awake() override;
    void Configure(const ComponentData& d) override;
};

// The map cursor of a challenge on the world map.
class CursorProperties : public Component {
public:
    EventProperties* eventProperties = nullptr;  // set by the world when it places the cursor
    SceneObject* eventObject = nullptr;          // the starter object the content names, if any
    std::string cursorEventName;
    SceneObject* heatBars = nullptr;
    SceneObject* fullHeatGlow = nullptr;

    void Configure(const ComponentData& d) override;
};

// The definition record of a car template, read without spawning the car (cached per path).
// Throws ContentError naming the file when the template or its record is missing or malformed.
const StockCarProperties& LoadStockCarProperties(const std::string& carID);

}  // namespace nl
