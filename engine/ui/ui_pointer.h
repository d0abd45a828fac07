#pragma once
// What a component implements to take pointer events (mouse and touch alike) on the widget of its
// object. The UI system hit-tests the topmost such widget under a new touch and sends it the events of
// that touch until it ends.
#include "engine/math.h"

namespace nl {

class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    // False: the pointer passes through to whatever lies below.
    virtual bool AcceptsPointer() const { return true; }
    // pressed true when the touch begins on the widget, false when it ends.
    virtual void OnPointerPress(bool pressed, Vec2 screenPos) {}
    // The touch ended over the widget it began on (and did not drag a scroll view).
    virtual void OnPointerClick() {}
    // The touch moved by delta screen pixels to screenPos.
    virtual void OnPointerDrag(Vec2 delta, Vec2 screenPos) {}
    virtual void OnPointerDragEnd() {}
    // True for containers (scroll views) that also take the drags of touches begun on widgets inside them.
    virtual bool TakesDragsFromChildren() const { return false; }
};

}  // namespace nl
