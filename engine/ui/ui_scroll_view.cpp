/*
 * Scrolls by moving the view's children, not the view. A drag shifts them at once and builds up
 * momentum; after the release LateUpdate spends that momentum frame by frame, and once it has run
 * out the nearest child may become the spring target. While a target is set, LateUpdate moves only
 * towards it. A press on the view or a drag clears the target, and the onCenter handlers run when
 * a child arrives.
 */
#include "engine/ui/ui_scroll_view.h"

#include <cmath>
#include <limits>

#include "engine/component_registry.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

void UiScrollView::Configure(const ComponentData& d) {
    UiRect::Configure(d);
    if (d.Has("movement")) {
        std::string m;
        d.Read("movement", m);
        if (m == "horizontal")
            movement = UiMovement::Horizontal;
        else if (m == "vertical")
            movement = UiMovement::Vertical;
        else if (m == "unrestricted")
            movement = UiMovement::Unrestricted;
        else
            d.Fail("movement", "\"horizontal\", \"vertical\" or \"unrestricted\"");
    }
    d.Read("spacing", spacing);
    d.Read("momentumAmount", momentumAmount);
    d.Read("springStrength", springStrength);
    d.Read("centerOnChild", centerOnChild);
}

void UiScrollView::Start() {
    if (spacing > 0) Reposition();
}

Vec2 UiScrollView::Constrain(Vec2 v) const {
    if (movement == UiMovement::Horizontal) v.y = 0;
    if (movement == UiMovement::Vertical) v.x = 0;
    return v;
}

void UiScrollView::Reposition() {
    int i = 0;
    for (auto* child : transform->children()) {
        // Inactive children take no slot: with spacing 120 in a column, the active ones land at y
        // 0, -120, -240 without gaps.
        if (!child->gameObject->activeSelf()) continue;
        Vec3 p = child->localPosition();
        if (movement == UiMovement::Vertical) {
            p.x = 0, p.y = -spacing * i;
        } else {
            p.x = spacing * i, p.y = 0;
        }
        child->SetLocalPosition(p);
        ++i;
    }
}

void UiScrollView::ScrollBy(Vec2 delta) {
    if (delta == Vec2{}) return;
    for (auto* child : transform->children())
        child->SetLocalPosition(child->localPosition() + Vec3{delta.x, delta.y, 0});
}

Vec2 UiScrollView::OffsetToCenter(const SceneObject& child) const {
    UiFrame view = frame();
    UiFrame cf = ChildFrame(view, child);
    // A child without a widget carries the view's whole rect along, so its own origin is the point
    // to centre.
    Vec2 at = child.GetComponent<UiRect>() ? cf.ToScreen(cf.rect.center()) : cf.origin;
    Vec2 centre = view.ToScreen(view.rect.center());
    Vec2 d = centre - at;
    return Constrain(
        {view.scale.x != 0 ? d.x / view.scale.x : 0, view.scale.y != 0 ? d.y / view.scale.y : 0});
}

SceneObject* UiScrollView::NearestChild() const {
    SceneObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    for (auto* child : transform->children()) {
        if (!child->gameObject->activeSelf()) continue;
        float d = OffsetToCenter(*child->gameObject).Length();
        if (d < bestDist) bestDist = d, best = child->gameObject;
    }
    return best;
}

void UiScrollView::CenterOn(SceneObject* child, bool instant) {
    if (!child || child->parent() != gameObject) return;
    currentMomentum = {};
    if (instant) {
        ScrollBy(OffsetToCenter(*child));
        springTarget_ = nullptr;
        centered_ = child;
        Notify(onCenter, child);
    } else {
        springTarget_ = child;
    }
}

void UiScrollView::LateUpdate() {
    // Menus scroll while the game is paused, so the view runs on unscaled time.
    float dt = Time::unscaledDeltaTime;
    if (dragging_ || dt <= 0) return;
    if (springTarget_) {
        if (springTarget_->destroyed() || springTarget_->parent() != gameObject) {
            springTarget_ = nullptr;
            return;
        }
        Vec2 d = OffsetToCenter(*springTarget_);
        if (d.Length() < 0.5f) {
            ScrollBy(d);
            centered_ = springTarget_;
            // Cleared before the handlers run, so one that calls CenterOn sets a new target that
            // stays.
            springTarget_ = nullptr;
            Notify(onCenter, centered_);
        } else {
            // Covers a share of the remaining way that depends on elapsed time, not on frame
            // count: strength 8 at 1/60 s moves about 12.5% per frame.
            ScrollBy(d * (1 - std::exp(-springStrength * dt)));
        }
        return;
    }
    if (currentMomentum.Length() > 0.01f) {
        ScrollBy(currentMomentum * std::min(1.0f, 9 * dt));
        currentMomentum = currentMomentum * std::exp(-9 * dt);
        if (currentMomentum.Length() <= 0.01f) {
            currentMomentum = {};
            if (centerOnChild) CenterOn(NearestChild());
        }
    }
}

void UiScrollView::OnPointerPress(bool pressed, Vec2) {
    if (pressed) {
        currentMomentum = {};
        springTarget_ = nullptr;
    }
}

void UiScrollView::OnPointerDrag(Vec2 delta, Vec2) {
    dragging_ = true;
    // A touch begun on a child widget sends this view drags but no press, so the target has to be
    // cleared here too.
    springTarget_ = nullptr;
    UiFrame view = frame();
    Vec2 d = Constrain(
        {view.scale.x != 0 ? delta.x / view.scale.x : 0, view.scale.y != 0 ? delta.y / view.scale.y : 0});
    ScrollBy(d);
    // With the default amount of 35, a 10 unit drag adds 10 * 0.35 * 0.67, about 2.3 units.
    Vec2 carried = currentMomentum + d * (0.01f * momentumAmount);
    currentMomentum = currentMomentum + (carried - currentMomentum) * 0.67f;
}

void UiScrollView::OnPointerDragEnd() {
    dragging_ = false;
    if (momentumAmount <= 0) currentMomentum = {};
    // With momentum left, LateUpdate picks the child once it settles; without any, that branch
    // does not run, so the choice is made here.
    if (currentMomentum.Length() <= 0.01f && centerOnChild) CenterOn(NearestChild());
}

}  // namespace nl
