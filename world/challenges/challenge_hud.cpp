/*
 * Carries out HUD requests by widget name on the spawned challenge HUD. The constructor walks the
 * object tree once into byName_, and the requests look their widget up there through Find, then
 * act on the component they need. The bool they return tells the host whether the HUD had that
 * widget, so the host can turn to its own. Texts shown by id are held in live_ for language
 * changes, while a plain SetText takes its label out of that.
 */
#include "world/challenges/challenge_hud.h"

#include <functional>

#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"

namespace nl {

namespace {
// The fixed texts of the challenge HUD, each label by its name.
constexpr FixedText kHudTexts[] = {
    {"leaveEventButtonText", TextId("challenge.hud.leave")},
    {"TtCheckpointTitle", TextId("challenge.hud.checkpoint")},
    {"PkCheckpointTitle", TextId("challenge.hud.checkpoint")},
    {"DrCheckpointTitle", TextId("challenge.hud.checkpoint")},
    {"TtLapTitle", TextId("challenge.hud.lap")},
    {"extraTimeTrialButtonText", TextId("challenge.hud.extraTime")},
    {"extraTimeSmashButtonText", TextId("challenge.hud.extraTime")},
    {"doubleDriftButtonText", TextId("challenge.hud.doubleDrift")},
    {"nextCheckpointParkourButtonText", TextId("challenge.hud.skip")},
    {"returnParkourButtonText", TextId("challenge.hud.return")},
    {"AdvisorText", TextId("challenge.hud.fellOff")},
    {"WrongWayText", TextId("challenge.hud.wrongWay")},
    {"GhostTitle", TextId("challenge.hud.ghost")},
    {"LoadingText", TextId("challenge.hud.loading")},
    {"eventTitleLabel", TextId("challenge.timeTrial.offer")},
    {"currentDashboardTitleLabel", TextId("challenge.timeTrial.dashboard")},
    {"startEventButtonText", TextId("challenge.offer.start")},
    {"StakeTitle", TextId("challenge.stake.title")},
    {"WinTitle", TextId("challenge.stake.prize")},
    {"LoseTitle", TextId("challenge.stake.stake")},
    {"acceptButtonText", TextId("challenge.stake.accept")},
    {"cancelBetButtonText", TextId("challenge.stake.cancel")},
    {"FinishedText", TextId("challenge.result.complete")},
    {"FailedText", TextId("challenge.result.failed")},
    {"finishedTopLeftText", TextId("challenge.result.prize")},
    {"eventFinishedContinueButtonText", TextId("challenge.result.continue")},
    {"retryEventButtonText", TextId("challenge.result.retry")},
    {"leaveEventbuttonText", TextId("challenge.result.leave")},
    {"CapturedTitle", TextId("challenge.speedCamera.captured")},
    {"CapturedOkText", TextId("challenge.speedCamera.continue")},
    {"tooSlowText", TextId("challenge.speedCamera.tooSlow")},
    {"TooSlowYouTitle", TextId("challenge.speedCamera.you")},
    {"TooSlowNeedTitle", TextId("challenge.speedCamera.needed")},
};
}  // namespace

// Without the template the HUD has a null root and an empty name table, so each request returns
// false and the host can carry on without it.
ChallengeHud ChallengeHud::Spawn(SceneObject* parent) {
    const Template* tpl = Resources::TryLoad("Events/Ui/ChallengeHud");
    if (!tpl) return ChallengeHud(nullptr);
    ChallengeHud hud(Resources::Instantiate(*tpl, parent));
    hud.ShowFixedTexts();
    return hud;
}

// These go through ShowText, so they follow a language change too. The offer and dashboard titles
// start with the time trial's words; ChallengeRunner writes the right kind's title at the offer
// and at the start.
void ChallengeHud::ShowFixedTexts() {
    for (const FixedText& t : kHudTexts) ShowText(t.label, t.id);
    // The boosts' buttons as the first level has them; a challenge's start writes its own figure.
    for (const char* label : {"extraTimeTimeLabel", "extraTimeSmashLabel"})
        ShowText(label, TextId("challenge.extraTimeButton"), {{"seconds", "5"}});
}

// Indexes depth-first, a parent before its children, which decides who wins a shared name. It
// happens once: an object added or renamed later is not found. The lambda is held in a
// std::function because it has to call itself.
ChallengeHud::ChallengeHud(SceneObject* root) : root_(root) {
    if (!root_) return;
    std::function<void(SceneObject*)> index = [&](SceneObject* o) {
        byName_.emplace(o->name, o);  // the first of a name wins
        for (auto* child : o->transform.children()) index(child->gameObject);
    };
    index(root_);
}

// A destroyed widget counts as missing, so callers need only one null test.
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
    o->SetActive(true);
    // Without a fade tween the widget just appears at once, and the request still counts as
    // handled.
    if (o->GetComponent<TweenAlpha>()) TheManager::AlphaTweener(o);
    return true;
}

bool ChallengeHud::SetText(const std::string& widget, const std::string& text) {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    if (!l) return false;
    // The label now holds plain text. If live_ kept it, the next RefreshTexts would write the old
    // id's text over it.
    live_.Forget(l);
    l->text = text;
    return true;
}

// live_ writes the label and remembers the id and values, which RefreshTexts needs to write it
// again in another language.
bool ChallengeHud::ShowText(const std::string& widget, const std::string& id, const TextValues& values) {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    if (!l) return false;
    live_.Show(l, id, values);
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

// Lets content choose how a bar is drawn: a slider if the widget has one, otherwise a filled
// sprite. A widget with neither reports false, though it exists.
bool ChallengeHud::SetValue(const std::string& widget, float value) {
    SceneObject* o = Find(widget);
    if (!o) return false;
    if (auto* s = o->GetComponent<UiSlider>()) {
        s->SetValue(value);
        return true;
    }
    if (auto* s = o->GetComponent<UiSprite>()) {
        // The fill is held to 0 to 1, so 1.3 shows as a full bar.
        s->fillAmount = mathf::Clamp01(value);
        return true;
    }
    return false;
}

// True means only that the widget exists. An unknown tween name does nothing and still returns
// true, so the host does not try the request elsewhere.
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

// An empty result may mean no widget, no label or a label with no text; Find tells the first
// apart.
std::string ChallengeHud::Text(const std::string& widget) const {
    SceneObject* o = Find(widget);
    auto* l = o ? o->GetComponent<UiLabel>() : nullptr;
    return l ? l->text : "";
}

// Asks for the whole chain of parents: a label switched on inside a hidden panel is not shown.
bool ChallengeHud::Shown(const std::string& widget) const {
    SceneObject* o = Find(widget);
    return o && o->activeInHierarchy();
}

}  // namespace nl
