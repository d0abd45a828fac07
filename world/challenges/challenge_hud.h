#pragma once
// The challenges' HUD ("Events/Ui/ChallengeHud"): finds its widgets by name once and carries out the
// host's HUD requests on them. A name it has no widget for is ignored (the world may show that part
// itself), so a host can pass every request here first.
#include <string>
#include <unordered_map>

#include "engine/math.h"
#include "world/hud/live_texts.h"

namespace nl {

class SceneObject;

class ChallengeHud {
public:
    // Spawns the HUD template under parent (or at the root); nullptr root when the template is missing.
    static ChallengeHud Spawn(SceneObject* parent = nullptr);
    explicit ChallengeHud(SceneObject* root = nullptr);

    SceneObject* root() const { return root_; }
    SceneObject* Find(const std::string& widget) const;
    // Each returns false when the HUD has no such widget.
    bool SetShown(const std::string& widget, bool shown);
    bool FadeIn(const std::string& widget);
    bool SetText(const std::string& widget, const std::string& text);
    // The text of id from the string tables, placeholders filled from values, kept in the chosen
    // language (RefreshTexts writes it again after a change).
    bool ShowText(const std::string& widget, const std::string& id, const TextValues& values = {});
    void RefreshTexts() { live_.Refresh(); }
    // Every fixed text of the HUD (titles, buttons) from the string tables.
    void ShowFixedTexts();
    bool SetTextColor(const std::string& widget, const Color& colour);
    bool SetEnabled(const std::string& widget, bool enabled);
    bool SetValue(const std::string& widget, float value);
    bool Replay(const std::string& widget, const std::string& tween);
    // The text a label shows now ("" without one): telemetry and tests.
    std::string Text(const std::string& widget) const;
    bool Shown(const std::string& widget) const;

private:
    SceneObject* root_ = nullptr;
    std::unordered_map<std::string, SceneObject*> byName_;
    LiveTexts live_;
};

}  // namespace nl
