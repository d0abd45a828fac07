#pragma once
// Checks what a player can read and reach on the screen a scene shows now, from the UI tree alone (the
// layout, the colours and the font's metrics; no GPU): a label too faint on its own fill (a button's
// also where its fill lets a bright scene through), two labels over each other, a label wider than its
// rect, two buttons over each other, and a widget behind an open dialog that a finger or a script
// could still reach. Each finding is one line naming the screen and the widgets by their paths.
#include <set>
#include <string>
#include <vector>

namespace nl {
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::test {

// The WCAG contrast ratio of two colours (1 to 21), from their relative luminance.
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2);

// The object's path from its root ("Hud/pauseParent/ResumeButton/Label").
std::string PathOf(const SceneObject& obj);

struct UiAudit {
    // Findings of every audited screen, in order, each once.
    std::vector<std::string> findings;

    // Audits the scene's screen as it is now; screen names it in the findings.
    void Check(Scene& scene, const std::string& screen);

private:
    std::set<std::string> seen_;
    void Add(const std::string& screen, const std::string& what);
};

}  // namespace nl::test
