/*
 * Computes where widgets land on the screen. UiScaler turns the screen's pixel size into one scale
 * factor, ScreenFrame wraps that as the outermost frame, and ChildFrame steps from a parent's
 * frame to a child's, multiplying scale and alpha on the way. FrameOf repeats that step from the
 * root down to one object, and the UiRect queries rest on it. Nothing is cached, so a query
 * reflects the transforms and fields as they are at the call.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>
#include <utility>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/ui_system.h"

namespace nl {

float UiScaler::referenceWidth = 1280;
float UiScaler::referenceHeight = 720;
float UiScaler::match = 1;

// Blends the two ratios as logarithms, so at match 0.5 doubling one and halving the other cancel
// out. At 2560x720 with match 0.5 the ratios 2 and 1 give about 1.41, not the plain average 1.5.
// An unset screen size counts as the reference size.
float UiScaler::scale() {
    float w = Screen::width > 0 ? static_cast<float>(Screen::width) : referenceWidth;
    float h = Screen::height > 0 ? static_cast<float>(Screen::height) : referenceHeight;
    float byWidth = std::log(w / referenceWidth), byHeight = std::log(h / referenceHeight);
    return std::exp(byWidth + (byHeight - byWidth) * mathf::Clamp01(match));
}

Vec2 UiScaler::virtualSize() {
    float s = scale();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

UiFrame ScreenFrame() {
    UiFrame f;
    float s = UiScaler::scale();
    f.scale = {s, s};
    f.rect = {{0, 0}, UiScaler::virtualSize()};
    return f;
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& obj) {
    Vec3 lp3 = obj.transform.localPosition(), ls3 = obj.transform.localScale();
    Vec2 lp{lp3.x, lp3.y}, ls{ls3.x, ls3.y};
    UiFrame f;
    f.alpha = parent.alpha;
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    const UiRect* r = obj.GetComponent<UiRect>();
    if (!r) {
        // A plain object carries its parent's rect along, so sliding a pivot slides what it holds.
        f.origin = parent.ToScreen(lp);
        f.rect = parent.rect;
        return f;
    }
    const UiRectArea& pr = parent.rect;
    Vec2 size = r->size, at;
    if (r->stretch) {
        // Placing the pivot at the same fraction of the parent's rect makes both rects coincide,
        // whatever the pivot is.
        size = pr.size();
        at = {pr.min.x + size.x * r->pivot.x, pr.min.y + size.y * r->pivot.y};
    } else {
        at = {pr.min.x + pr.size().x * r->anchor.x, pr.min.y + pr.size().y * r->anchor.y};
    }
    // The sum is in the parent's units, so the parent's scale applies to it; the object's own
    // scale affects only its rect and children. Anchor (1, 1) and offset (-60, -60) on a 1280x720
    // virtual screen put the pivot at (1220, 660).
    f.origin = parent.ToScreen(at + r->offset + lp);
    f.rect.min = {-size.x * r->pivot.x, -size.y * r->pivot.y};
    f.rect.max = f.rect.min + size;
    f.alpha *= r->alpha;
    return f;
}

UiFrame FrameOf(const SceneObject& obj) {
    SceneObject* p = obj.parent();
    return ChildFrame(p ? FrameOf(*p) : ScreenFrame(), obj);
}

bool AnchorByName(const std::string& name, Vec2& out) {
    static const std::pair<const char*, Vec2> names[] = {
        {"center", {0.5f, 0.5f}}, {"bottomLeft", {0, 0}}, {"bottom", {0.5f, 0}},
        {"bottomRight", {1, 0}},  {"left", {0, 0.5f}},    {"right", {1, 0.5f}},
        {"topLeft", {0, 1}},      {"top", {0.5f, 1}},     {"topRight", {1, 1}},
    };
    for (const auto& [n, v] : names)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

void UiRect::Awake() { scene().System<UiSystem>(); }

void UiRect::Configure(const ComponentData& d) {
    for (const char* field : {"anchor", "pivot"}) {
        if (!d.Has(field)) continue;
        Vec2& slot = std::string(field) == "anchor" ? anchor : pivot;
        if (d.json().at(field).is_string()) {
            if (!AnchorByName(d.json().at(field).get<std::string>(), slot))
                d.Fail(field,
                       "[x, y] or one of center, bottomLeft, bottom, bottomRight, left, right, topLeft, "
                       "top, topRight");
        } else {
            d.Read(field, slot);
        }
    }
    d.Read("offset", offset);
    d.Read("size", size);
    d.Read("stretch", stretch);
    d.Read("depth", depth);
    d.Read("color", color);
    d.Read("alpha", alpha);
}

UiFrame UiRect::frame() const { return FrameOf(*gameObject); }

UiRectArea UiRect::screenRect() const {
    UiFrame f = frame();
    return f.ToScreen(f.rect);
}

float UiRect::finalAlpha() const { return frame().alpha; }

bool UiRect::visible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }

}  // namespace nl
