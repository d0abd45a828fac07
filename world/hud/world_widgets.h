#pragma once
// The world HUD's objects by name: every object below the HUD root is found by its own name (the HUD
// content names them after the controller's fields: "speedLabel", "scorePopupParent", ...). A name the
// HUD lacks is ignored, so content and challenges can grow the HUD at their own pace.
#include <string>
#include <unordered_map>

#include "engine/math.h"
#include "world/hud/live_texts.h"

namespace nl {

class SceneObject;
class UiLabel;
class UiButton;
class UiSlider;

class WorldWidgets {
public:
    void Collect(SceneObject* root);
    SceneObject* Find(const std::string& name) const;
    UiLabel* Label(const std::string& name) const;
    UiButton* Button(const std::string& name) const;
    UiSlider* Slider(const std::string& name) const;

    void SetShown(const std::string& name, bool shown) const;
    bool Shown(const std::string& name) const;  // active in the hierarchy
    bool ShownSelf(const std::string& name) const;
    // Shows it and replays its fade (alpha) tween from the beginning.
    void FadeIn(const std::string& name) const;
    // A text of the code's own (a figure, a name): no text id follows the label any more.
    void SetText(const std::string& name, const std::string& text);
    // The text of id from the string tables, its placeholders filled from values, in the current
    // language and again after each change of it. name may be "Parent/Child" for a label the HUD
    // names only below its parent (a button's "Label").
    void ShowText(const std::string& name, const std::string& id, const TextValues& values = {});
    // Writes the texts with values again after a change of language (each frame; cheap otherwise).
    void RefreshTexts() { live_.Refresh(); }
    LiveTexts& liveTexts() { return live_; }
    std::string Text(const std::string& name) const;
    void SetTextColor(const std::string& name, const Color& c) const;
    void SetEnabled(const std::string& name, bool enabled) const;
    void SetValue(const std::string& name, float value) const;  // sliders, without reporting
    void SetColor(const std::string& name, const Color& c) const;  // the widget's own colour (buttons)
    size_t size() const { return byName_.size(); }

private:
    UiLabel* LabelAt(const std::string& path) const;
    std::unordered_map<std::string, SceneObject*> byName_;
    LiveTexts live_;
};

// Money and distances as the HUD shows them: "n0" (thousands separators, halves to even), "n2", "f0".
std::string FormatN0(double v);
std::string FormatN2(double v);
std::string FormatF0(double v);

}  // namespace nl
