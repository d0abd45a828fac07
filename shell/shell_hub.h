#pragma once
// The hub's shell section: tween replays and the camera blur ramp every scene's UI uses.
#include "car/car_hub.h"

namespace nl {

class SceneObject;
class BlurEffect;
class Sequence;

struct ShellHub : CarHub {
    // Each enables the object's tween of that kind and restarts it from its beginning; the values,
    // duration and curve are the tween component's own. An object without one is left as it is.
    static void AlphaTweener(SceneObject* objectToTween);
    static void PositionTweener(SceneObject* objectToTween);
    static void ScaleTweener(SceneObject* objectToTween);
    static void RotationTweener(SceneObject* objectToTween);
    static void ColorTweener(SceneObject* objectToTween);
    // Ramps a camera blur from 0 up to blurSize over time seconds of unscaled time, so it also runs
    // while the game is paused. Start it on a component: StartSequence(ShellHub::IncreaseBlur(...)).
    static Sequence IncreaseBlur(float blurSize, float time, BlurEffect* blurEffect);
    static void ResetShell();
};

}  // namespace nl
