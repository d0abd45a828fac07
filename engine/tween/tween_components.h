#pragma once
// Replayable tweens set up in content on widgets and objects: a value runs from `from` to `to` over
// `duration` seconds after `delay`, shaped by a named easing curve, once, looping or ping-pong. A
// tween plays while its component is enabled; a one-shot tween disables itself at the end and then
// notifies its handlers once. The hub's replay operations call Replay().
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/ui_events.h"

namespace nl {

class UiRect;

enum class TweenStyle { Once, Loop, PingPong };

class Tweener : public Component {
public:
    float duration = 1;
    float delay = 0;
    std::string curve = "linear";  // any name of EasingNames()
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = true;  // UI tweens play under the pause screen's time scale 0 unless told

    std::vector<std::function<void()>> onFinished;
    std::vector<UiOperationTarget> finishedTargets;

    // Fields: "duration", "delay", "curve", "style" ("once", "loop", "pingPong"), "ignoreTimeScale",
    // "enabled" (false: waits for a replay), "onFinished" (operation targets); the kinds add
    // "from" and "to".
    void Configure(const ComponentData& d) override;
    void Update() override;

    // Plays towards `to` (forward) or back towards `from` from where it stands; enables the component.
    void PlayForward();
    void PlayReverse();
    void Play(bool forward);
    // Back to the start of the current direction, showing it, with the delay to wait again.
    void ResetToBeginning();
    // What the hub's tween operations do: from the beginning, forward.
    void Replay();
    // Shows the tween at factor 0..1 (before easing).
    void Sample(float factor);
    float tweenFactor() const { return factor_; }
    int direction() const { return direction_; }

protected:
    // Applies the eased value k (0 = from, 1 = to; may overshoot slightly).
    virtual void Apply(float k) = 0;
    // The widget on the object, or nullptr (reported once).
    UiRect* Widget();

private:
    float factor_ = 0;
    int direction_ = 1;
    float delayLeft_ = 0;
    bool delayArmed_ = false;
    EasingFn ease_ = nullptr;
    bool warned_ = false;
};

// The widget's alpha (a panel fades everything below it).
class TweenAlpha : public Tweener {
public:
    float from = 1, to = 1;
    void Configure(const ComponentData& d) override;

protected:
    void Apply(float k) override;
};

class TweenPosition : public Tweener {
public:
    Vec3 from, to;
    bool worldSpace = false;
    void Configure(const ComponentData& d) override;

protected:
    void Apply(float k) override;
};

class TweenScale : public Tweener {
public:
    Vec3 from = Vec3::One(), to = Vec3::One();
    void Configure(const ComponentData& d) override;

protected:
    void Apply(float k) override;
};

// Local euler angles in degrees, interpolated per axis so a tween can spin past a full turn.
class TweenRotation : public Tweener {
public:
    Vec3 from, to;
    void Configure(const ComponentData& d) override;

protected:
    void Apply(float k) override;
};

// The widget's colour.
class TweenColor : public Tweener {
public:
    Color from = Color::White(), to = Color::White();
    void Configure(const ComponentData& d) override;

protected:
    void Apply(float k) override;
};

}  // namespace nl
