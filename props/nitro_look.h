#pragma once
// How a nitro boost looks wherever a car drives: a short blue flame out of the exhaust and motion blur
// on the camera that draws the chase view, lit by a press that starts a boost (the vehicle controller
// puts both out when the boost ends and widens the chase view while it lasts), and a gauge of what is
// left in the tank that turns red when too little is left to start one.
namespace nl {

class CarCamera;
class Scene;
class SceneObject;
class UiLabel;
class UiSprite;
class VehicleController;

namespace nitro_look {

// A press starts a boost's look with more than this in the tank and more than this much gas.
inline constexpr float kMinNos = 10, kMinGas = 0.5f;

// Adds the flame (hidden) under the car's "Exhaust", or the car, and the blur (off) to the chase
// camera, and hands both to the hub, where the controller finds them.
void SetUp(Scene& scene, SceneObject* car, CarCamera* camera);
// Whether the car's hub pieces are there (they go with the car).
bool IsSetUp();
// Whether a press now would start a boost's look.
bool CanStart(const VehicleController& c);
// Lights or puts out the flame and the blur.
void Show(bool on);

}  // namespace nitro_look

// The gauge: a bar that fills with the share of the tank and its label, "NITRO" or, red, "NITRO EMPTY".
class NitroGauge {
public:
    UiSprite* fill = nullptr;
    UiLabel* label = nullptr;
    // Finds "Fill" and "Label" under root.
    void Take(SceneObject* root);
    void Show(const VehicleController& c, float tank);

private:
    int shownEmpty_ = -1;  // the label's state, so its text is set once per change
};

}  // namespace nl
