/*
 * Starts code-driven moves and rotations on scene objects. Each public call ends in StartTween,
 * which checks its input, finds or adds a driver component on the object and queues a Running
 * record there. The driver advances its records every frame, writes the pose to the transform and
 * drops those that arrive. An object has at most one tween per channel, so a new move replaces the
 * old move but leaves a rotation running.
 */
#include "engine/tween/tweening.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/tween/easing.h"

namespace nl {

namespace {

// What a tween occupies on the object. MoveTo and MoveBy share Position, RotateTo and RotateBy
// share Rotation, so either of a pair replaces the other.
enum class Channel { Position, Rotation };
enum class Kind { MoveTo, MoveBy, RotateTo, RotateBy };

// State of one tween. The start pose is meaningful only once begun is set, and is held in the
// space named by the options.
struct Running {
    Kind kind = Kind::MoveTo;
    Channel channel = Channel::Position;
    Vec3 value;  // target, offset or euler angles, as the kind says
    float duration = 0;
    EasingFn ease = nullptr;
    TweenOptions options;
    bool begun = false;
    Vec3 startPos;
    Quat startRot;
    float elapsed = 0;  // since the delay ran out
    float delayLeft = 0;
};

// The hidden driver on a tweened object; advances its tweens once per frame.
class TweeningDriver : public Component {
public:
    std::vector<Running> tweens;

    void Update() override {
        // Completion callbacks may start new tweens on this object, so arrivals are collected first.
        std::vector<std::function<void()>> arrived;
        for (auto it = tweens.begin(); it != tweens.end();) {
            if (Advance(*it)) {
                // Moved out before the erase destroys the record.
                if (it->options.onComplete) arrived.push_back(std::move(it->options.onComplete));
                it = tweens.erase(it);
            } else {
                ++it;
            }
        }
        // The finished tweens are already gone here, so a callback that starts another one cannot
        // disturb the loop above, and IsTweening no longer counts them.
        for (auto& done : arrived) done();
    }

    void Begin(Running& r) {
        Transform& t = gameObject->transform;
        // Must read the same space that Apply writes, or the object would jump on its first frame.
        bool world = r.options.space == TweenSpace::World;
        r.startPos = world ? t.position() : t.localPosition();
        r.startRot = world ? t.rotation() : t.localRotation();
        r.begun = true;
    }

    // Applies the tween at its current time; true once a non-looping tween has arrived.
    bool Advance(Running& r) {
        float dt = r.options.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
        if (r.delayLeft > 0) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0) return false;
            // The part of the frame beyond the delay is played: 0.01 s left and a 0.03 s frame
            // give 0.02 s. delayLeft stays at or below zero, so this block is not entered again.
            dt = -r.delayLeft;
        }
        // A delayed tween takes its start pose now, after the wait, and so includes whatever moved
        // the object meanwhile.
        if (!r.begun) Begin(r);
        r.elapsed += dt;
        float phase;
        bool arrived = false;
        // Avoids dividing by zero and jumps straight to the target, for a ping-pong tween too.
        if (r.duration <= 0) {
            phase = 1;
            arrived = true;
        } else if (r.options.loop == TweenLoop::PingPong) {
            // Goes back and forth without arriving, so onComplete is not called: with duration 2,
            // elapsed 3 gives 1 / 2 = 0.5 on the way back.
            phase = mathf::PingPong(r.elapsed, r.duration) / r.duration;
        } else {
            phase = mathf::Clamp01(r.elapsed / r.duration);
            arrived = r.elapsed >= r.duration;
        }
        // On arrival the curve is skipped and exactly 1 is used, so the tween ends on its target.
        Apply(r, arrived ? 1.0f : r.ease(phase));
        return arrived;
    }

    void Apply(const Running& r, float k) {
        Transform& t = gameObject->transform;
        bool world = r.options.space == TweenSpace::World;
        switch (r.kind) {
            case Kind::MoveTo:
            case Kind::MoveBy: {
                // Computed from the stored start each frame rather than added to the current
                // position, so rounding does not build up.
                Vec3 target = r.kind == Kind::MoveTo ? r.value : r.startPos + r.value;
                Vec3 p = Vec3::LerpUnclamped(r.startPos, target, k);
                world ? t.SetPosition(p) : t.SetLocalPosition(p);
                break;
            }
            case Kind::RotateTo: {
                // Interpolates between two orientations, so whole turns in the target are lost:
                // 370 degrees ends as 10. RotateBy keeps them.
                Quat q = SlerpUnclamped(r.startRot, Quat::Euler(r.value), k);
                world ? t.SetRotation(q) : t.SetLocalRotation(q);
                break;
            }
            case Kind::RotateBy: {
                // The angles are scaled before conversion, which keeps full turns: 720 degrees at
                // k = 0.5 is 360. The step goes on the left for world axes and on the right for
                // the object's own.
                Quat step = Quat::Euler(r.value * k);
                world ? t.SetRotation(step * r.startRot) : t.SetLocalRotation(r.startRot * step);
                break;
            }
        }
    }

    // Overshooting easings ("easeOutBack") step slightly past the target; Quat::Slerp clamps, so the
    // overshoot is taken as a small extra turn about the same axis.
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float k) {
        if (k >= 0 && k <= 1) return Quat::Slerp(a, b, k);
        Quat full = Quat::Slerp(a, b, 1);
        // The turn that leads from a to full, since delta * a = full.
        Quat delta = full * a.Inverse();
        float angle = Quat::Angle(a, full);
        // With almost no turn between the two, the axis cannot be determined.
        if (angle < 1e-4f) return full;
        // Axis of delta from its vector part.
        Vec3 axis = Vec3{delta.x, delta.y, delta.z}.Normalized();
        // A quaternion and its negative are the same rotation; a negative w puts the vector part
        // on the opposite axis, so it is flipped to fit the shorter turn.
        if (delta.w < 0) axis = -axis;
        // With 90 degrees between the ends, k = 1.1 turns 99 degrees from a, and k = -0.1 turns 9
        // degrees the other way.
        return Quat::AngleAxis(angle * k, axis) * a;
    }
};

// The driver is added on first use and kept for later tweens.
TweeningDriver& DriverOf(SceneObject* obj) {
    auto* d = obj->GetComponent<TweeningDriver>();
    return d ? *d : *obj->AddComponent<TweeningDriver>();
}

void StartTween(const char* op, SceneObject* obj, Kind kind, Channel channel, const Vec3& value,
                float duration, const TweenOptions& options) {
    if (!obj) throw std::invalid_argument(std::string("Tweening::") + op + ": no object to tween");
    EasingFn ease;
    try {
        // Resolved before the driver is touched, so an unknown name leaves running tweens as they
        // were. The rethrow adds the operation and the object's name.
        ease = GetEasing(options.easing);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("Tweening::") + op + " of \"" + obj->name +
                                    "\": " + e.what());
    }
    TweeningDriver& d = DriverOf(obj);
    // The replaced tween stops where it is and its onComplete is not called. This happens at once,
    // even if the new tween has a delay.
    std::erase_if(d.tweens, [&](const Running& r) { return r.channel == channel; });
    Running r;
    r.kind = kind;
    r.channel = channel;
    r.value = value;
    r.duration = duration;
    r.ease = ease;
    r.options = options;
    r.delayLeft = options.delay;
    d.tweens.push_back(std::move(r));
    // Start values are taken now, so a move that is replaced before its first frame starts from the pose
    // the caller sees.
    if (options.delay <= 0) d.Begin(d.tweens.back());
}

// Packs the loose arguments of the short overloads; delay and onComplete keep their defaults.
TweenOptions Options(const std::string& easing, TweenSpace space, bool ignoreTimeScale, TweenLoop loop) {
    TweenOptions o;
    o.easing = easing;
    o.space = space;
    o.ignoreTimeScale = ignoreTimeScale;
    o.loop = loop;
    return o;
}

}  // namespace

void Tweening::MoveTo(SceneObject* obj, const Vec3& target, float duration, const TweenOptions& options) {
    StartTween("MoveTo", obj, Kind::MoveTo, Channel::Position, target, duration, options);
}
void Tweening::MoveTo(SceneObject* obj, const Vec3& target, float duration, const std::string& easing,
                      TweenSpace space, bool ignoreTimeScale, TweenLoop loop) {
    MoveTo(obj, target, duration, Options(easing, space, ignoreTimeScale, loop));
}
// The amount counts from where the object is when the tween begins: replacing a move of 10 at its
// halfway point with another 10 ends at 15.
void Tweening::MoveBy(SceneObject* obj, const Vec3& amount, float duration, const TweenOptions& options) {
    StartTween("MoveBy", obj, Kind::MoveBy, Channel::Position, amount, duration, options);
}
void Tweening::MoveBy(SceneObject* obj, const Vec3& amount, float duration, const std::string& easing,
                      TweenSpace space, bool ignoreTimeScale, TweenLoop loop) {
    MoveBy(obj, amount, duration, Options(easing, space, ignoreTimeScale, loop));
}
void Tweening::RotateTo(SceneObject* obj, const Vec3& eulerTarget, float duration,
                        const TweenOptions& options) {
    StartTween("RotateTo", obj, Kind::RotateTo, Channel::Rotation, eulerTarget, duration, options);
}
void Tweening::RotateTo(SceneObject* obj, const Vec3& eulerTarget, float duration, const std::string& easing,
                        TweenSpace space, bool ignoreTimeScale, TweenLoop loop) {
    RotateTo(obj, eulerTarget, duration, Options(easing, space, ignoreTimeScale, loop));
}
void Tweening::RotateBy(SceneObject* obj, const Vec3& eulerAmount, float duration,
                        const TweenOptions& options) {
    StartTween("RotateBy", obj, Kind::RotateBy, Channel::Rotation, eulerAmount, duration, options);
}
void Tweening::RotateBy(SceneObject* obj, const Vec3& eulerAmount, float duration, const std::string& easing,
                        TweenSpace space, bool ignoreTimeScale, TweenLoop loop) {
    RotateBy(obj, eulerAmount, duration, Options(easing, space, ignoreTimeScale, loop));
}

// Leaves the object in its current pose, calls no onComplete and keeps the empty driver for reuse.
void Tweening::Stop(SceneObject* obj) {
    if (!obj) return;
    if (auto* d = obj->GetComponent<TweeningDriver>()) d->tweens.clear();
}

bool Tweening::IsTweening(const SceneObject* obj) {
    auto* d = obj ? obj->GetComponent<TweeningDriver>() : nullptr;
    // A tween still waiting for its delay counts as running.
    return d && !d->tweens.empty();
}

}  // namespace nl
