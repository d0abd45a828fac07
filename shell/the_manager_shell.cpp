/*
 * Restarts an object's tween of a chosen type through one template, which the public functions
 * instantiate with the type and the names used in log messages. A missing object or tween is
 * neither thrown nor returned, so a caller can learn of it only from the log.
 */
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_components.h"
#include "shell/rewarded_ad_timer.h"
#include "shell/scene_loader.h"
#include "shell/shell_hub.h"

namespace nl {

namespace {
// Replays the object's first tween of kind T; a missing object or tween is reported, not a crash.
template <class T>
void Replay(SceneObject* o, const char* operation, const char* kind) {
    if (!o) {
        LogError(std::string("TheManager.") + operation + ": no object to tween");
        return;
    }
    if (auto* t = o->GetComponent<T>()) {
        t->Replay();
        return;
    }
    LogError(std::string("TheManager.") + operation + ": \"" + o->name + "\" has no " + kind);
}
}  // namespace

void ShellHub::AlphaTweener(SceneObject* o) { Replay<TweenAlpha>(o, "AlphaTweener", "TweenAlpha"); }
void ShellHub::PositionTweener(SceneObject* o) {
    Replay<TweenPosition>(o, "PositionTweener", "TweenPosition");
}
void ShellHub::ScaleTweener(SceneObject* o) { Replay<TweenScale>(o, "ScaleTweener", "TweenScale"); }
void ShellHub::RotationTweener(SceneObject* o) {
    Replay<TweenRotation>(o, "RotationTweener", "TweenRotation");
}
void ShellHub::ColorTweener(SceneObject* o) { Replay<TweenColor>(o, "ColorTweener", "TweenColor"); }

// These statics outlive a scene, so they need an explicit reset. With its counter back at 0, the
// next rewarded timer to start begins full again.
void ShellHub::ResetShell() {
    SceneLoaderManager::sceneNameToLoad.clear();
    RewardedAdTimer::ResetStatics();
}

}  // namespace nl
