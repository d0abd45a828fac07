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

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    // After LateUpdate: this frame's touches go to their widgets.
    void EndFrame() override;

    // The topmost widget under a screen point that takes the pointer, or nullptr.
    UiRect* HitTest(Vec2 screenPos) const;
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
};

// The widgets of the scene in draw order (back to front) with their frames.
struct UiDrawItem {
    UiRect* widget;
    UiFrame frame;
};
std::vector<UiDrawItem> CollectUiWidgets(Scene& scene);

}  // namespace nl
