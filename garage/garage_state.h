#pragma once
// What the garage scene's parts share: the menu state, the camera rig the menus move, the widgets
// every menu shows (title, wallet, back button) and the sounds they play. The controller holds it as
// its own fields; menus read and write it through their context.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

class AudioClip;
class AudioSource;
class BlurEffect;
class Camera;
class Light;
class SceneObject;
class TuningColorSetter;
class UiButton;
class UiLabel;

struct GarageState {
    // ---- Menu state ----
    std::string currentMenu = "Garage";  // "Garage", "Drive", "Maps", "LookCar", "Parts", ...
    std::string currentAltMenu;          // "SettingsMenu" while the settings overlay is open
    std::string currentCustomizationMenu;
    std::string currentTuningType;  // "Visual" in the finish editors, "Parts" in rims and stance
    int currentGameStatus = 0;
    int currentPrice = 0;  // the price being asked (car or map)
    float mileMultiplier = 1;

    // ---- Scene rig (made by the scene builder) ----
    SceneObject* cameraCenter = nullptr;       // orbit centre: rotated and moved by the menus
    SceneObject* cameraRotatePivot = nullptr;  // the player's own orbit (drag), reset by menu moves
    SceneObject* cameraAnimPivot = nullptr;
    SceneObject* myCamera = nullptr;
    Camera* mainCamera = nullptr;
    BlurEffect* blurEffect = nullptr;
    SceneObject* renderedTextureObject = nullptr;  // the still of the 3D view behind the settings
    SceneObject* carPosition = nullptr;            // spawn point and parent of every showroom car (turns)
    SceneObject* platform = nullptr;               // the turntable under the car
    Light* directionalLight = nullptr;
    float cameraStartZ = -7.6f;
    Vec3 startedCameraCenterPos;
    Vec3 startCamCenterPosition, startCamPivotPosition, camAnimStartPosition;
    float turntableSpeed = 9;  // degrees per second while the car menus show the car

    // ---- Shared widgets ----
    SceneObject* uiRoot = nullptr;
    SceneObject* topBar = nullptr;  // wallet and title, always shown
    UiLabel* mainTitleLabel = nullptr;
    UiLabel* cashLabel = nullptr;
    UiLabel* diamondLabel = nullptr;
    SceneObject* backButtonObject = nullptr;  // the on-screen back step
    SceneObject* topLeftButtonsParent = nullptr;
    UiButton* settingsButton = nullptr;
    SceneObject* fadeStart = nullptr;    // cover of the first start in this process
    SceneObject* fadeLoading = nullptr;  // cover when coming back from the world
    SceneObject* fadeClose = nullptr;    // the cover that closes the garage when leaving
    std::vector<UiLabel*> KMLabels, KMHLabels;
    SceneObject* questionParent = nullptr;  // the help bubble the "?" buttons show
    UiLabel* questionLabel = nullptr;
    TuningColorSetter* tuningColorSetter = nullptr;  // the colour editing every finish editor shares

    // ---- Music ----
    std::shared_ptr<AudioClip> intro, loop, carPurchasedClip, upgradeClip, paintClip;
    AudioSource* backgroundMusicSource = nullptr;
    AudioSource* effectAudioSource = nullptr;
    AudioSource* clickAudioSource = nullptr;
    std::vector<std::shared_ptr<AudioClip>> installPartClips;  // the install sound: one at random
};

}  // namespace nl
