/*
 * Carries out HUD requests on the widgets of one spawned template. The constructor walks the tree
 * once and maps names to objects; the other methods go through Find, change the component they
 * need and report whether they could. Without a template the map stays empty, so requests return
 * false and the caller can handle them elsewhere.
 */
#include "world/challenges/challenge_hud.h"

#include <functional>

#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"

namespace nl {

ChallengeHud ChallengeHud::Spawn(SceneObject* parent) {
    const Template* tpl = Resources::TryLoad("Events/Ui/ChallengeHud");
    if (!tpl) return ChallengeHud(nullptr);
    return ChallengeHud(Resources::Instantiate(*tpl, parent));
}

ChallengeHud::ChallengeHud(SceneObject* root) : root_(root) {
    if (!root_) return;
    // A std::function is used because the lambda calls itself. Widgets added to the tree after
    // this walk are not found by name.
    std::function<void(SceneObject*)> index = [&](SceneObject* o) {
        byName_.emplace(o->name, o);  // the first of a name wins
        for (auto* child : o->transform.children()) index(child->gameObject);
    };
    index(root_);
}

// The map keeps entries of destroyed widgets, so each lookup checks for that and treats them as
// missing.
SceneObject* ChallengeHud::Find(const std::string& widget) const {
    auto it = byName_.find(widget);
    return it == byName_.end() || it->second->destroyed() ? nullptr : it->second;
}

bool ChallengeHud::SetShown(const std::string& widget, bool shown) {
    SceneObject* o = Find(widget);
    if (!o) return false;
    o->SetActive(shown);
    return true;
}

bool ChallengeHud::FadeIn(const std::string& widget) {
    SceneObject* o = Find(widget);
    if (!o) return false;
    // The widget is activated before its tween is restarted; without a TweenAlpha it simply
    // appears.
    o->SetActive(true);
    if (o->GetComponent<TweenAlpha>()) TheManager::AlphaTweener(o);
    return true;
}

bool ChallengeHud::SetText(const std::string& widget, const std::string& text) {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    if (!l) return false;
    l->text = text;
    return true;
}

bool ChallengeHud::SetTextColor(const std::string& widget, const Color& colour) {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    if (!l) return false;
    l->color = colour;
    return true;
}

bool ChallengeHud::SetEnabled(const std::string& widget, bool enabled) {
    SceneObject* o = Find(widget);
    auto* b = o ? o->GetComponent<UiButton>() : nullptr;
    if (!b) return false;
    b->SetIsEnabled(enabled);
    return true;
}

bool ChallengeHud::SetValue(const std::string& widget, float value) {
    SceneObject* o = Find(widget);
    if (!o) return false;
    // A slider takes the value as given and wins over a sprite on the same object; a sprite's fill
    // is clamped, so 1.3 becomes 1.
    if (auto* s = o->GetComponent<UiSlider>()) {
        s->SetValue(value);
        return true;
    }
    if (auto* s = o->GetComponent<UiSprite>()) {
        s->fillAmount = mathf::Clamp01(value);
        return true;
    }
    return false;
}

// True means that the widget exists, even if no tween was played.
bool ChallengeHud::Replay(const std::string& widget, const std::string& tween) {
    SceneObject* o = Find(widget);
    if (!o) return false;
    // Widgets without a tween of that kind simply stay as they are.
    if (tween == "fade" && o->GetComponent<TweenAlpha>()) TheManager::AlphaTweener(o);
    if (tween == "scale" && o->GetComponent<TweenScale>()) TheManager::ScaleTweener(o);
    if (tween == "position" && o->GetComponent<TweenPosition>()) TheManager::PositionTweener(o);
    if (tween == "colour" && o->GetComponent<TweenColor>()) TheManager::ColorTweener(o);
    return true;
}

std::string ChallengeHud::Text(const std::string& widget) const {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    return l ? l->text : "";
}

bool ChallengeHud::Shown(const std::string& widget) const {
    SceneObject* o = Find(widget);
    // A widget switched on by SetShown still counts as hidden while one of its parents is
    // inactive.
    return o && o->activeInHierarchy();
}

}  // namespace nl
