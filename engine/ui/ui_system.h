#pragma once
// The scene's UI service: once per frame it routes the touches of nl::Input (the mouse is touch 0) to
// the widgets under them. Created by the first widget of a scene.
#include <map>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/ui_rect.h"

namespace nl {

class UiRect;
class UiPointerHandler;
class UiModal;
class Component;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    // Before Update: the frame's key presses go to the open dialog, if there is one.
    void BeginFrame() override;
    // After LateUpdate: this frame's touches go to their widgets.
    void EndFrame() override;

    // The topmost widget under a screen point that takes the pointer, or nullptr. While a dialog is
    // open only its own widgets are found.
    UiRect* HitTest(Vec2 screenPos) const;
    // The open dialog on top (the one opened last), or nullptr.
    UiModal* TopModal() const;
    // Whether input may reach obj now: no dialog is open, or obj lies inside the one on top.
    bool Reachable(const SceneObject& obj) const;
    // The same for a component's object in its scene (true in a scene without UI).
    static bool Reachable(const Component& c);
    // Movement (pixels) beyond which a touch inside a scroll view drags it instead of clicking.
    static float clickDragThreshold;

private:
    struct Press {
        SceneObject* target = nullptr;
        bool inScrollView = false;
        Vec2 last, start;
        float travelled = 0;
    };
    void Begin(int finger, Vec2 pos);
    void Move(Press& p, Vec2 pos);
    void End(Press& p, Vec2 pos);
    bool Alive(const Press& p) const;

    Scene& scene_;
    std::map<int, Press> presses_;
    // The open dialogs in the order they opened; compared by address only, never followed, until
    // found among the scene's live ones again.
    mutable std::vector<UiModal*> modals_;
};

// The widgets of the scene in draw order (back to front) with their frames.
struct UiDrawItem {
    UiRect* widget;
    UiFrame frame;
};
std::vector<UiDrawItem> CollectUiWidgets(Scene& scene);

}  // namespace nl
