/*
 * Indexes the objects below the HUD root by name and lets callers read and change widgets through
 * those names, doing nothing when the object or the needed component is absent. Collect fills the
 * map that the lookups read, so it has to run first. A label's text has two owners: SetText takes
 * it away from LiveTexts, ShowText hands it over. The formatters at the end turn numbers into
 * display text.
 */
#include "world/hud/world_widgets.h"

#include <cmath>
#include <cstdio>

#include "engine/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"

namespace nl {

void WorldWidgets::Collect(SceneObject* root) {
    if (!root) return;
    byName_.emplace(root->name, root);  // the first of a name wins (parents before children)
    for (Transform* c : root->transform.children()) Collect(c->gameObject);
}

SceneObject* WorldWidgets::Find(const std::string& name) const {
    auto it = byName_.find(name);
    // An entry outlives its object in the map, so a destroyed object is reported as missing.
    return it == byName_.end() || it->second->destroyed() ? nullptr : it->second;
}
UiLabel* WorldWidgets::Label(const std::string& name) const {
    SceneObject* o = Find(name);
    return o ? o->GetComponent<UiLabel>() : nullptr;
}
UiButton* WorldWidgets::Button(const std::string& name) const {
    SceneObject* o = Find(name);
    return o ? o->GetComponent<UiButton>() : nullptr;
}
UiSlider* WorldWidgets::Slider(const std::string& name) const {
    SceneObject* o = Find(name);
    return o ? o->GetComponent<UiSlider>() : nullptr;
}
void WorldWidgets::SetShown(const std::string& name, bool shown) const {
    if (SceneObject* o = Find(name)) o->SetActive(shown);
}
bool WorldWidgets::Shown(const std::string& name) const {
    SceneObject* o = Find(name);
    return o && o->activeInHierarchy();
}
bool WorldWidgets::ShownSelf(const std::string& name) const {
    SceneObject* o = Find(name);
    return o && o->activeSelf();
}
void WorldWidgets::FadeIn(const std::string& name) const {
    SceneObject* o = Find(name);
    if (!o) return;
    o->SetActive(true);
    if (auto* r = o->GetComponent<UiRect>()) r->alpha = 1;
    TheManager::AlphaTweener(o);
}
void WorldWidgets::SetText(const std::string& name, const std::string& text) {
    if (UiLabel* l = Label(name)) {
        // Without this, the next change of language would write the label's earlier text over the
        // new one.
        live_.Forget(l);
        l->text = text;
    }
}
void WorldWidgets::ShowText(const std::string& name, const std::string& id, const TextValues& values) {
    live_.Show(LabelAt(name), id, values);
}
UiLabel* WorldWidgets::LabelAt(const std::string& path) const {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return Label(path);
    SceneObject* parent = Find(path.substr(0, slash));
    Transform* child = parent ? parent->transform.Find(path.substr(slash + 1)) : nullptr;
    return child ? child->gameObject->GetComponent<UiLabel>() : nullptr;
}
std::string WorldWidgets::Text(const std::string& name) const {
    UiLabel* l = Label(name);
    return l ? l->text : "";
}
void WorldWidgets::SetTextColor(const std::string& name, const Color& c) const {
    if (UiLabel* l = Label(name)) l->color = c;
}
void WorldWidgets::SetEnabled(const std::string& name, bool enabled) const {
    if (UiButton* b = Button(name)) b->SetIsEnabled(enabled);
}
void WorldWidgets::SetValue(const std::string& name, float value) const {
    if (UiSlider* s = Slider(name)) {
        // Shown without reporting: the setters would write the value back.
        auto targets = std::move(s->changeTargets);
        auto handlers = std::move(s->onChange);
        s->SetValue(value);
        s->changeTargets = std::move(targets);
        s->onChange = std::move(handlers);
    }
}
void WorldWidgets::SetColor(const std::string& name, const Color& c) const {
    if (UiButton* b = Button(name)) b->SetDefaultColor(c);
    else if (SceneObject* o = Find(name))
        if (auto* r = o->GetComponent<UiRect>()) r->color = c;
}

namespace {
std::string Grouped(long long whole) {
    std::string digits = std::to_string(whole < 0 ? -whole : whole), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before 2
        // and before 5. The test on i keeps 123 from becoming ,123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (whole < 0 ? "-" : "") + out;
}
}  // namespace

std::string FormatN0(double v) {
    if (!std::isfinite(v)) return "0";
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return Grouped(static_cast<long long>(std::nearbyint(v)));
}
std::string FormatN2(double v) {
    if (!std::isfinite(v)) return "0.00";
    // Rounding to whole cents before splitting lets the carry reach the units: 0.999 becomes 100
    // cents and shows as 1.00, not 0.100.
    const long long cents = static_cast<long long>(std::nearbyint(std::fabs(v) * 100));
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%02lld", cents % 100);
    // The sign is added here because Grouped(0) would lose it for -0.5; -0.001 rounds to no cents
    // and shows as 0.00.
    return (v < 0 && cents > 0 ? "-" : "") + Grouped(cents / 100) + frac;
}
std::string FormatF0(double v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::nearbyint(v)));
}

}  // namespace nl
