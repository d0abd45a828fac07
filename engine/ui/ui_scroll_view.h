#pragma once
// A scrolling row or column: its children move together when dragged, keep some momentum after the
// release, and spring to centre on a chosen child. Scrolling shifts the children's local positions, so
// their world positions follow the carousel (what the garage's entry sizing reads).
#include <functional>
#include <vector>

#include "engine/ui/ui_events.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"

namespace nl {

enum class UiMovement { Horizontal, Vertical, Unrestricted };

class UiScrollView : public UiRect, public UiPointerHandler {
public:
    UiMovement movement = UiMovement::Horizontal;
    float spacing = 0;           // > 0: children are laid out this far apart along the movement at start
    float momentumAmount = 35;   // how much of a drag carries on after the release; 0: none
    Vec2 currentMomentum;        // virtual units still to travel
    float springStrength = 8;    // of the centring spring, per second
    bool centerOnChild = false;  // after a drag settles, centre on the nearest child

    std::vector<std::function<void(SceneObject* centred)>> onCenter;

    // Fields: the rect's, "movement" ("horizontal", "vertical", "unrestricted"), "spacing",
    // "momentumAmount", "springStrength", "centerOnChild".
    void Configure(const ComponentData& d) override;
    void Start() override;
    void LateUpdate() override;

    // Lays the active children out along the movement, the first at the centre.
    void Reposition();
    // Springs the content until child sits at the view's centre (instantly when asked).
    void CenterOn(SceneObject* child, bool instant = false);
    // Moves every child by delta virtual units.
    void ScrollBy(Vec2 delta);
    // The child nearest the centre, and the last one centred on.
    SceneObject* NearestChild() const;
    SceneObject* centeredObject() const { return centered_; }
    bool isDragging() const { return dragging_; }

    bool TakesDragsFromChildren() const override { return true; }
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void OnPointerDrag(Vec2 delta, Vec2 screenPos) override;
    void OnPointerDragEnd() override;

private:
    // Virtual units that would bring child to the centre.
    Vec2 OffsetToCenter(const SceneObject& child) const;
    Vec2 Constrain(Vec2 v) const;
    SceneObject* springTarget_ = nullptr;
    SceneObject* centered_ = nullptr;
    bool dragging_ = false;
};

}  // namespace nl
