#pragma once
// What the on-screen controls share: hearing the press and release (or the click) of the button on
// their own object, and tipping a pedal or lever picture as it is pressed.
#include <functional>

#include "engine/math.h"

namespace nl {

class Component;
class SceneObject;
class VehicleController;

namespace touch {

// Adds handlers to the UiButton on the component's object; false when there is none.
bool ListenToPress(Component& control, std::function<void(bool pressed)> onPress);
bool ListenToClick(Component& control, std::function<void()> onClick);
// The press picture: a 0.1 s rotation tween with ease-in quadratic easing to the given euler angles
// (on the unscaled clock, so it also answers while the game is paused). Nothing without a pivot.
void TurnPicture(SceneObject* pivot, const Vec3& euler);
// Puts the picture back at once (the control was hidden while pressed).
void ResetPicture(SceneObject* pivot);
// The car the controls drive, or nullptr while there is none.
VehicleController* Car();

}  // namespace touch
}  // namespace nl
