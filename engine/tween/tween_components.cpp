/*
 * Advances a factor between 0 and 1 each frame, eases it and hands the result to the subclass's
 * Apply, which writes it to the widget or transform. Update handles the delay, the direction and
 * the end of each style, and Sample is the one place that calls Apply. Play, ResetToBeginning and
 * Replay only set up the state that Update continues from.
 */
#include "engine/tween/tween_components.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_rect.h"

namespace nl {

void Tweener::Configure(const ComponentData& d) {
    d.Read("duration", duration);
    d.Read("delay", delay);
    if (d.Has("curve")) {
        d.Read("curve", curve);
        // Checks names that come from content; a curve assigned from code is checked in Update
        // instead.
        if (!FindEasing(curve)) d.Fail("curve", "one of " + EasingNameList());
    }
    if (d.Has("style")) {
        std::string s;
        d.Read("style", s);
        if (s == "once")
            style = TweenStyle::Once;
        else if (s == "loop")
            style = TweenStyle::Loop;
        else if (s == "pingPong")
            style = TweenStyle::PingPong;
        else
            d.Fail("style", "\"once\", \"loop\" or \"pingPong\"");
    }
    d.Read("ignoreTimeScale", ignoreTimeScale);
    ReadOperationTargets(d, "onFinished", finishedTargets);
    bool on = true;
    d.Read("enabled", on);
    SetEnabled(on);
}

void Tweener::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    // A delay already armed is kept, so turning round in mid-play does not wait again. After a
    // finished run it is disarmed and the full delay applies.
    if (!delayArmed_) {
        delayLeft_ = delay;
        delayArmed_ = true;
    }
    SetEnabled(true);
}

void Tweener::PlayForward() { Play(true); }
void Tweener::PlayReverse() { Play(false); }

void Tweener::ResetToBeginning() {
    // The start depends on the direction: 0 when playing forward, 1 when playing in reverse.
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = delay;
    delayArmed_ = true;
    Sample(factor_);
}

void Tweener::Replay() {
    // The direction must be set before the reset, which picks its end from it. The reset also arms
    // the delay, so PlayForward leaves it alone.
    direction_ = 1;
    ResetToBeginning();
    PlayForward();
}

void Tweener::Sample(float factor) {
    if (!ease_ || curve.empty()) ease_ = GetEasing(curve.empty() ? "linear" : curve);
    factor = mathf::Clamp01(factor);
    // The ends bypass the curve, so rounding inside it cannot leave the value slightly off from or
    // to.
    Apply(factor <= 0 ? 0.0f : factor >= 1 ? 1.0f : ease_(factor));
}

void Tweener::Update() {
    // The curve may have been changed from code since the last frame.
    ease_ = FindEasing(curve);
    if (!ease_) {
        if (!warned_) LogError(gameObject->name + " " + typeName() + ": unknown curve \"" + curve + "\"");
        warned_ = true;
        ease_ = FindEasing("linear");
    }
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (!delayArmed_) {
        delayLeft_ = delay;
        delayArmed_ = true;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        // While waiting nothing is applied, so the object keeps its present look.
        if (delayLeft_ > 0) return;
        // Time past the delay counts towards the tween: 0.01 s left and a 0.03 s frame leave 0.02
        // s to play.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // A duration of zero or less covers the whole range in one update.
    float step = duration > 0 ? dt / duration : 1.0f;
    factor_ += step * direction_;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (direction_ > 0 ? factor_ >= 1 : factor_ <= 0) {
                factor_ = mathf::Clamp01(factor_);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // 1.25 wraps to 0.25 and, in reverse, -0.25 wraps to 0.75. Exactly 1 is left alone, so
            // the end value can be shown.
            if (factor_ > 1) factor_ -= std::floor(factor_);
            if (factor_ < 0) factor_ += std::ceil(-factor_);
            break;
        case TweenStyle::PingPong:
            // Bounce off the ends, keeping the time past the end on the way back.
            while (factor_ > 1 || factor_ < 0) {
                // One long frame may bounce several times: 3.4 becomes -1.4, then 1.4, then 0.6,
                // with the direction flipped each time.
                factor_ = factor_ > 1 ? 2 - factor_ : -factor_;
                direction_ = -direction_;
            }
            break;
    }
    Sample(factor_);
    if (finished) {
        // Disarm and disable before notifying: a handler may replay this tween, and disabling
        // afterwards would stop it again.
        delayArmed_ = false;
        SetEnabled(false);
        Notify(onFinished);
        InvokeOperationTargets(finishedTargets, *this);
    }
}

UiRect* Tweener::Widget() {
    auto* r = gameObject->GetComponent<UiRect>();
    if (!r && !warned_) {
        LogError(gameObject->name + " " + typeName() + ": no UI widget on the object to tween");
        warned_ = true;
    }
    return r;
}

// The ends are read before the base part, whose last step sets the enabled state. The other kinds
// follow the same order.
void TweenAlpha::Configure(const ComponentData& d) {
    d.Read("from", from);
    d.Read("to", to);
    Tweener::Configure(d);
}
void TweenAlpha::Apply(float k) {
    if (auto* r = Widget()) r->alpha = mathf::LerpUnclamped(from, to, k);
}

void TweenPosition::Configure(const ComponentData& d) {
    d.Read("from", from);
    d.Read("to", to);
    d.Read("worldSpace", worldSpace);
    Tweener::Configure(d);
}
void TweenPosition::Apply(float k) {
    // Unclamped, so a back curve can carry the object past its end points.
    Vec3 p = Vec3::LerpUnclamped(from, to, k);
    worldSpace ? transform->SetPosition(p) : transform->SetLocalPosition(p);
}

void TweenScale::Configure(const ComponentData& d) {
    d.Read("from", from);
    d.Read("to", to);
    Tweener::Configure(d);
}
void TweenScale::Apply(float k) { transform->SetLocalScale(Vec3::LerpUnclamped(from, to, k)); }

void TweenRotation::Configure(const ComponentData& d) {
    d.Read("from", from);
    d.Read("to", to);
    Tweener::Configure(d);
}
void TweenRotation::Apply(float k) { transform->SetLocalEulerAngles(Vec3::LerpUnclamped(from, to, k)); }

void TweenColor::Configure(const ComponentData& d) {
    d.Read("from", from);
    d.Read("to", to);
    Tweener::Configure(d);
}
void TweenColor::Apply(float k) {
    if (auto* r = Widget()) {
        // Each channel is interpolated on its own, alpha included.
        Color c{mathf::LerpUnclamped(from.r, to.r, k), mathf::LerpUnclamped(from.g, to.g, k),
                mathf::LerpUnclamped(from.b, to.b, k), mathf::LerpUnclamped(from.a, to.a, k)};
        r->color = c;
    }
}

}  // namespace nl
