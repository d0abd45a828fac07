#pragma once
// The free-roam scene's owner: creates the player's car, places the challenge starters, the cash notes
// and the traffic, applies the graphics level and the night look, and hands the world controller what
// it needs. Runs first in the scene (the controller MenuController is created after it).
#include <string>
#include <vector>

#include "engine/component.h"

namespace nl {

class MenuController;
class VehicleController;
class SceneObject;
class Material;
struct Texture;

class GamePlayManager : public Component {
public:
    VehicleController* carController = nullptr;
    MenuController* menuController = nullptr;
    SceneObject* carStartPositionMain = nullptr;
    int i = 0;
    bool nightTime = false;
    SceneObject* detailAreasParent = nullptr;
    SceneObject* cashParent = nullptr;
    SceneObject* trafficSpawnerObject = nullptr;
    std::shared_ptr<Texture> mainBuildingAtlasNight;
    std::shared_ptr<Material> mainBuildingMaterial;
    std::vector<SceneObject*> nightObjects;
    std::vector<SceneObject*> detailAreas;
    SceneObject *cityParent = nullptr, *offroadParent = nullptr, *airportParent = nullptr, *portParent = nullptr;
    SceneObject *cityAirportConnection = nullptr, *cityOffroadConnection = nullptr,
                *airportOffroadConnection = nullptr, *portCityConnection = nullptr;
    SceneObject* cityDetailsParent = nullptr;
    SceneObject* trafficManager = nullptr;
    SceneObject* eventsParent = nullptr;
    float sunFlareBrightness = 1;  // the moon's flare in this night world

    // The far plane the graphics level chose (MenuController::defaultCameraFar reads it).
    float cameraFar = 0;

    // The starter kinds in placing order and how many of each.
    static constexpr int kStarterKinds = 4;
    static const char* const kStarterKind[kStarterKinds];
    static const int kStarterCount[kStarterKinds];
    // "Events/EventStarters/" + level + "/" + kind + "/" + index.
    static std::string StarterPath(int level, const std::string& kind, int index);

    void SetActiveAllDetailAreas(bool active);
    // Stake rounding (no world operation calls it).
    static int roundInt(float cash);
    // Camera far plane and shadow projector for a graphics level; false when out of 0 to 2.
    static bool FarPlaneForLevel(int level, float& far, bool& shadow);
    void PlaceStarters();

    void Awake() override;
    void Start() override;
};

}  // namespace nl
