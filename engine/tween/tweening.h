#pragma once
// Fire-and-forget position and rotation tweens of scene objects: by target, duration and named
// easing, in local or world space, on the scaled or the unscaled clock, once or as an endless
// ping-pong. A new move replaces a running move of the same object (and a rotation a rotation), so
// successive camera moves never fight. The tweens live on a hidden component of the object: they
// pause while it is inactive and end with it.
#include <functional>
#include <string>

#include "engine/math.h"

namespace nl {

class SceneObject;

enum class TweenSpace { Local, World };
enum class TweenLoop { None, PingPong };

struct TweenOptions {
    std::string easing = "easeOutCubic";  // the documented default easing
    TweenSpace space = TweenSpace::Local;
    bool ignoreTimeScale = false;  // true: runs on unscaled time, also while the game is paused
    TweenLoop loop = TweenLoop::None;
    float delay = 0;                   // seconds before the tween starts moving
    std::function<void()> onComplete;  // once, when a non-looping tween arrives
};

class Tweening {
public:
    static constexpr const char* kDefaultEasing = "easeOutCubic";

    // Every call throws std::invalid_argument for a null object or an unknown easing name.
    static void MoveTo(SceneObject* obj, const Vec3& target, float duration, const TweenOptions& options);
    static void MoveTo(SceneObject* obj, const Vec3& target, float duration,
                       const std::string& easing = kDefaultEasing, TweenSpace space = TweenSpace::Local,
                       bool ignoreTimeScale = false, TweenLoop loop = TweenLoop::None);
    // By an offset: in local space along the parent's axes (localPosition), in world space along the
    // world axes.
    static void MoveBy(SceneObject* obj, const Vec3& amount, float duration, const TweenOptions& options);
    static void MoveBy(SceneObject* obj, const Vec3& amount, float duration,
                       const std::string& easing = kDefaultEasing, TweenSpace space = TweenSpace::Local,
                       bool ignoreTimeScale = false, TweenLoop loop = TweenLoop::None);
    // To the rotation given by euler angles in degrees (the shorter way round).
    static void RotateTo(SceneObject* obj, const Vec3& eulerTarget, float duration,
                         const TweenOptions& options);
    static void RotateTo(SceneObject* obj, const Vec3& eulerTarget, float duration,
                         const std::string& easing = kDefaultEasing, TweenSpace space = TweenSpace::Local,
                         bool ignoreTimeScale = false, TweenLoop loop = TweenLoop::None);
    // By euler angles in degrees, which may exceed a full turn: local space turns about the object's
    // own axes, world space about the world axes.
    static void RotateBy(SceneObject* obj, const Vec3& eulerAmount, float duration,
                         const TweenOptions& options);
    static void RotateBy(SceneObject* obj, const Vec3& eulerAmount, float duration,
                         const std::string& easing = kDefaultEasing, TweenSpace space = TweenSpace::Local,
                         bool ignoreTimeScale = false, TweenLoop loop = TweenLoop::None);

    // Stops every tween of the object where it stands (no completion callbacks).
    static void Stop(SceneObject* obj);
    static bool IsTweening(const SceneObject* obj);
};

}  // namespace nl
