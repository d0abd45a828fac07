#pragma once
// The world's own cross-scene references (the hub's world section keeps the flags and units): the
// running world controller, the main camera of the car camera and the challenge starters' parent.
// Set by the world's set-up, cleared when the world scene goes (and by ResetWorldHub between tests).

namespace nl {

class MenuController;
class Camera;
class SceneObject;

struct WorldHub {
    static MenuController* menuController;
    static Camera* mainGamePlayCam;
    static SceneObject* currentEventParent;
    static void Reset();
};

}  // namespace nl
