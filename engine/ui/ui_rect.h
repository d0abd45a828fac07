#pragma once
// The base of every widget: a rectangle in the virtual layout, anchored to its parent widget's
// rectangle (or the screen), with a pivot, a draw depth, a colour and an alpha that multiplies into
// every widget below it.
//
// Layout, in virtual units (see UiScaler): a widget's pivot sits at
//   anchor point of the parent rect + offset + the transform's local position (x, y),
// its rectangle is size (times the local scale of the chain) around the pivot. Objects without a
// widget in between (pivots, roots) shift and scale everything below them by their local position and
// scale. Widgets draw in order of depth, then hierarchy order (parents before children).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_draw_list.h"

namespace nl {

struct UiRectArea {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The virtual layout resolution: the screen is scaled so the reference size fits by width or by height
// (match 0 = width, 1 = height, in between a blend), so anchored layouts hold from 4:3 to 20:9.
struct UiScaler {
    static float referenceWidth;   // 1280
    static float referenceHeight;  // 720
    static float match;            // 1: keep the reference height, widen or narrow the virtual width
    // Screen pixels per virtual unit, from nl::Screen.
    static float scale();
    // The screen in virtual units.
    static Vec2 virtualSize();
};

// Where on the screen a widget's local coordinates land: pixel = origin + local * scale.
struct UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    UiRectArea rect;  // the rectangle children anchor to, in this frame's local coordinates
    float alpha = 1;  // product of every widget alpha above and including this one
    Vec2 ToScreen(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    UiRectArea ToScreen(const UiRectArea& r) const { return {ToScreen(r.min), ToScreen(r.max)}; }
};

class UiRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  // in the parent rect: (0, 0) bottom left, (1, 1) top right
    Vec2 offset;              // virtual units from the anchor point
    Vec2 size{100, 100};      // virtual units
    Vec2 pivot{0.5f, 0.5f};   // which point of the own rect sits at the anchored position
    bool stretch = false;     // fill the parent rect (size, anchor ignored; offset still shifts it)
    int depth = 0;
    Color color = Color::White();
    float alpha = 1;

    void Awake() override;
    // Fields: "anchor" ([x, y] or "center", "bottomLeft", "top", "topRight", ...), "offset", "size",
    // "pivot", "stretch", "depth", "color", "alpha".
    void Configure(const ComponentData& d) override;

    // The widget's rectangle and alpha as they are on screen now, in pixels.
    UiRectArea screenRect() const;
    float finalAlpha() const;
    UiFrame frame() const;

    // Whether the widget draws at all (object active, component enabled, some alpha left).
    bool visible() const;

    // Adds this widget's quads, given its own frame (a plain rect draws nothing).
    virtual void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) {}
};

// The frame of obj's children, given the frame of obj's parent.
UiFrame ChildFrame(const UiFrame& parent, const SceneObject& obj);
// The frame of the screen itself.
UiFrame ScreenFrame();
// obj's frame, walking up its parents.
UiFrame FrameOf(const SceneObject& obj);

// Named anchors for content files; false when the name is unknown.
bool AnchorByName(const std::string& name, Vec2& out);

}  // namespace nl
