/*
 * Sets up a free-roam session in two stages. Awake makes sure there is a car, then adds what
 * depends on it or surrounds it, and publishes the results through TheManager, WorldHub and the
 * menu controller's own fields. The scene builder must have filled the object pointers before
 * that. Start then tunes the wheels and applies the night look, using the car controller and the
 * tagged objects that Awake collected.
 */
#include "world/game_play_manager.h"

#include <algorithm>
#include <cmath>

#include "car/car_records.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/component_registry.h"
#include "engine//render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "profile/prefs.h"
#include "hub/the_manager.h"
#include "world/challenges/challenge_content.h"
#include "world/menu_controller.h"
#include "world/world_hub.h"

namespace nl {

// Paired by index with kStarterCount below, so a kind added, removed or moved here needs the same
// change there.
const char* const GamePlayManager::kStarterKind[kStarterKinds] = {"TimeTrial", "Parkour", "SpeedCamera",
                                                                  "DriftExtreme"};
const int GamePlayManager::kStarterCount[kStarterKinds] = {7, 5, 10, 4};

// Level 2, kind "Parkour", index 3 gives "Events/EventStarters/2/Parkour/3".
std::string GamePlayManager::StarterPath(int level, const std::string& kind, int index) {
    return "Events/EventStarters/" + std::to_string(level) + "/" + kind + "/" + std::to_string(index);
}

// Caps the amount at ten times the desired bet, then rounds to tens, or to hundreds from 1000 up.
// With a desired bet of 500, 256 becomes 260 and 1234 becomes 1200.
int GamePlayManager::roundInt(float cash) {
    // Written as a negated comparison so that NaN also lands on 10, not just small and negative
    // amounts.
    if (!(cash >= 10)) return 10;
    const float v = std::min(cash, static_cast<float>(TheManager::desiredCashBet()) * 10.0f);
    const float step = v >= 1000 ? 100.0f : 10.0f;
    // In the default rounding mode nearbyint sends halves to the even neighbour: 25 / 10 = 2.5
    // goes to 2, so the result is 20, not 30.
    return static_cast<int>(std::nearbyint(v / step) * step);
}

// Other levels leave both outputs untouched, so the caller's starting values stand.
bool GamePlayManager::FarPlaneForLevel(int level, float& far, bool& shadow) {
    switch (level) {
        case 0: far = 250, shadow = false; return true;
        case 1: far = 350, shadow = false; return true;
        case 2: far = 400, shadow = true; return true;
        default: return false;
    }
}

// Switches only the first child and leaves the area object itself as it is. Null entries and areas
// without children are passed over.
void GamePlayManager::SetActiveAllDetailAreas(bool active) {
    for (SceneObject* area : detailAreas)
        if (area && area->transform.childCount() > 0) area->transform.GetChild(0)->gameObject->SetActive(active);
}

void GamePlayManager::PlaceStarters() {
    // Every kind's starters at their stored levels, street shows included; an incomplete starter or a
    // stored level outside the prepared ones is skipped with a line naming it.
    challenge_content::PlaceStarters(eventsParent);
}

// The order of the steps matters: the car must exist before the camera, the cinematic shots and
// the traffic are looked up or attached, and the far plane must be settled before it is copied to
// the controller.
void GamePlayManager::Awake() {
    // 1. Night objects and detail areas.
    nightObjects = scene().FindAllWithTag("no", true);
    SetActiveAllDetailAreas(false);
    // 2. World flags.
    TheManager::currentScene = "Gameplay";
    TheManager::menu = TheManager::driftExtremeMode = TheManager::driftMode = false;
    Time::timeScale = 1;
    // 3. The car (a fresh profile gets its starting car first, as the garage would give it).
    EnsureStartingCar();
    // Without a start position no car is created here, and carController simply takes whatever
    // TheManager holds.
    if (carStartPositionMain) TheManager::CreateCarForGamePlay(&carStartPositionMain->transform);
    carController = TheManager::carController;
    TheManager::EnableCarSounds(true);
    // 4. The starters' parent.
    WorldHub::currentEventParent = eventsParent;
    // 5. Starters, 6. cash notes.
    if (eventsParent) PlaceStarters();
    if (const Template* cash = Resources::TryLoad("CashParents/0"))
        cashParent = Resources::Instantiate(*cash, Vec3{}, Quat{}, nullptr, &scene());
    // 7. The main camera of the car camera.
    Camera* cam = TheManager::carCamera ? TheManager::carCamera->gameObject->GetComponentInChildren<Camera>() : nullptr;
    WorldHub::mainGamePlayCam = cam;
    // 8. Graphics level: far plane and the car's shadow projector.
    float far = 0;
    bool shadow = false;
    // An unlisted level skips this block, leaving the camera's own far plane and the shadow
    // projector as they were.
    if (FarPlaneForLevel(TheManager::currentGraphicsLevel(), far, shadow)) {
        if (cam) cam->farClipPlane = far;
        if (TheManager::carKeeper && TheManager::carKeeper->shadowProjector)
            TheManager::carKeeper->shadowProjector->SetActive(shadow);
    }
    // Read back from the camera, so an unlisted level still yields the plane in use. Without a
    // camera it is the level's figure, or 0 for an unlisted level.
    cameraFar = cam ? cam->farClipPlane : far;
    // 9. The world controller.
    WorldHub::menuController = menuController;
    if (menuController) {
        menuController->gpm = this;
        menuController->defaultCameraFar = cameraFar;
    }
    TheManager::cameraPosition = cam ? &cam->gameObject->transform : nullptr;
    // The cinematic camera's shots ride on the car, hidden until the cinematic view asks for them.
    WorldHub::cinematicCameraPositionsParent = nullptr;
    if (TheManager::carObject)
        if (const Template* t = Resources::TryLoad("Misc/CinematicCameraPositions")) {
            // Parented to the car and zeroed locally, so the shots follow the car's movement and
            // rotation.
            SceneObject* shots = Resources::Instantiate(*t, TheManager::carObject, &scene());
            shots->transform.SetLocalPosition({0, 0, 0});
            shots->transform.SetLocalRotation(Quat{});
            shots->SetActive(false);
            WorldHub::cinematicCameraPositionsParent = shots;
        }
    // 10. Traffic.
    if (TheManager::trafficMode && TheManager::carObject) {
        if (const Template* t = Resources::TryLoad("Misc/TrafficSpawner")) {
            trafficSpawnerObject = Resources::Instantiate(*t, TheManager::carObject, &scene());
            trafficSpawnerObject->transform.SetLocalPosition({0, 0, 0});
        }
    } else if (trafficManager) {
        // Without traffic mode or a car the manager object goes, and the pointer is cleared so
        // that nobody follows it to a destroyed object.
        scene().Destroy(trafficManager);
        trafficManager = nullptr;
    }
}

void GamePlayManager::Start() {
    if (carController) {
        if (carController->frontWheel) carController->frontWheel->ConfigureVehicleSubsteps(5, 12, 15);
        if (carController->rearWheel) carController->rearWheel->ConfigureVehicleSubsteps(5, 12, 15);
    }
    // Night look: the building atlas drawn at full brightness, unlit.
    if (!mainBuildingAtlasNight) mainBuildingAtlasNight = Texture::TryLoad("Misc/MainBuildingAtlasNight");
    // A texture or material assigned beforehand is kept; loading is only the fallback, and a
    // failed load leaves the material step out.
    if (!mainBuildingMaterial) mainBuildingMaterial = Material::TryLoad("Misc/MainBuildingMaterial");
    if (mainBuildingMaterial) {
        if (mainBuildingAtlasNight) mainBuildingMaterial->SetTexture("_MainTex", mainBuildingAtlasNight);
        mainBuildingMaterial->shader = "Emissive";
        mainBuildingMaterial->SetFloat("_Intensity", 1);
    }
    sunFlareBrightness = 0.2f;
    // These pointers were gathered in Awake, so an object may have been destroyed since; hence the
    // second check beside the null test.
    for (SceneObject* o : nightObjects)
        if (o && !o->destroyed()) o->SetActive(true);
    nightTime = true;
}

}  // namespace nl
