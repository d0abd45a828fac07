#pragma once
// The world's own cross-scene references (the hub's world section keeps the flags and units): the
// running world controller and its HUD, the main camera of the car camera, the challenge starters' parent and
// the cinematic camera's shots.
// Set by the world's set-up, cleared when the world scene goes (and by ResetWorldHub between tests).

namespace nl {

class MenuController;
class DrivingHud;
class Camera;
class SceneObject;
class UiLabel;

struct WorldHub {
    static MenuController* menuController;
    // The running world's HUD (the traffic's crashes play its crash voice).
    static DrivingHud* drivingHud;
    static Camera* mainGamePlayCam;
    static SceneObject* currentEventParent;
    // The cinematic camera's shots: children of this object, which rides on the player's car.
    static SceneObject* cinematicCameraPositionsParent;
    // The pause map's shared challenge information panel and its two labels (HUD content).
    static SceneObject* mapChallengeInfoParent;
    static UiLabel* mapChallengeBetLabel;
    static UiLabel* mapChallengeNameLabel;
    static void Reset();
};

}  // namespace nl
