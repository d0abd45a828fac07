/*
 * Collects the scene's widgets once, in draw order, and judges them in two passes: labels first,
 * then whatever takes the pointer, each pass ending in a comparison of pairs. The indices kept
 * along the way all point into that one list, and a higher index means drawn later, which is how
 * covering is decided. Boxes are compared in screen pixels, after each widget's frame has been
 * applied. Findings pass through Add, whose memory lasts as long as the UiAudit, so one object can
 * audit several screens in turn.
 */
#include "support/ui_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_widgets.h"

namespace nl::test {

namespace {

// Undoes the sRGB curve to get linear light: 0.5 becomes about 0.214. The clamp keeps colours
// outside 0 to 1 from pushing a ratio past its range.
float Channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(float r, float g, float b) {
    return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b);
}

std::string Px(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// The shared stretch must exceed the margin on both axes. Spans 0 to 100 and 99 to 200 share 1 px,
// so a margin of 2 lets them pass; a gap gives a negative stretch.
bool Overlap(const UiRectArea& a, const UiRectArea& b, float margin) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > margin &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > margin;
}

// Strict: an object is not below itself.
bool Below(const SceneObject& obj, const SceneObject& above) {
    for (const SceneObject* o = obj.parent(); o; o = o->parent())
        if (o == &above) return true;
    return false;
}

bool TakesPointer(const SceneObject& obj) {
    for (auto& c : obj.components())
        if (auto* h = dynamic_cast<UiPointerHandler*>(c.get());
            h && c->isActiveAndEnabled() && h->AcceptsPointer())
            return true;
    return false;
}

// Where the label's text lands on the screen, as the draw list lays it out.
UiRectArea TextBox(UiLabel& l, const UiFrame& f, Font& font) {
    const UiRectArea r = f.ToScreen(f.rect);
    const float wanted = l.fontSize * f.scale.y;
    // The font is measured at one of its size steps and the result scaled to the wanted height; kx
    // also carries any difference between the horizontal and vertical scale.
    const int px = Font::SizeStep(wanted);
    const float ky = wanted / px, kx = ky * (f.scale.x / f.scale.y);
    const Vec2 m = font.Measure(l.text, px);
    const float w = m.x * kx, h = m.y * ky;
    // The box is not clipped to the rect: text that is too wide runs past it, to both sides when
    // centred, so the overlap check sees where it really lands.
    const float x0 = l.alignment == UiAlign::Left    ? r.min.x
                     : l.alignment == UiAlign::Right ? r.max.x - w
                                                     : r.center().x - w / 2;
    return {{x0, r.center().y - h / 2}, {x0 + w, r.center().y + h / 2}};
}

}  // namespace

// The order of the two colours does not matter. The 0.05 keeps black from dividing by zero: white
// on black gives 1.05 / 0.05 = 21.
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2) {
    const float a = Luminance(r1, g1, b1), b = Luminance(r2, g2, b2);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

std::string PathOf(const SceneObject& obj) {
    std::string path = obj.name;
    for (const SceneObject* o = obj.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

// The key leaves out the screen, so a finding that comes back on a later screen is kept only under
// the first.
void UiAudit::Add(const std::string& screen, const std::string& what) {
    if (seen_.insert(what).second) findings.push_back(screen + ": " + what);
}

void UiAudit::Check(Scene& scene, const std::string& screen) {
    // Without a font the label checks are skipped; the pointer checks still run.
    Font* font = Font::Default();
    const std::vector<UiDrawItem> items = CollectUiWidgets(scene);
    std::map<const UiRect*, size_t> order;
    for (size_t i = 0; i < items.size(); ++i) order[items[i].widget] = i;
    const UiSystem* ui = scene.FindSystem<UiSystem>();
    const UiModal* top = ui ? ui->TopModal() : nullptr;

    // Hidden under an opaque sprite drawn after it: not seen, so not judged. A card that is fading in
    // counts as the cover it becomes.
    auto covered = [&](size_t i, const UiRectArea& box) {
        // Only the centre of the box is tested, so a label covered just at its edge is still
        // judged.
        const Vec2 c = box.center();
        for (size_t k = i + 1; k < items.size(); ++k) {
            auto* s = dynamic_cast<UiSprite*>(items[k].widget);
            // The sprite's own colour must be nearly opaque, while its frame's alpha need only be
            // above zero; that is what lets a fading card count.
            if (!s || s->color.a < 0.9f || items[k].frame.alpha <= 0.001f) continue;
            if (items[k].frame.ToScreen(items[k].frame.rect).Contains(c) &&
                !Below(*items[i].widget->gameObject, *s->gameObject))
                return true;
        }
        return false;
    };

    struct Shown {
        UiLabel* label;
        UiRectArea box;
        size_t order;
    };
    std::vector<Shown> texts;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* l = dynamic_cast<UiLabel*>(items[i].widget);
        const UiFrame& f = items[i].frame;
        // Nearly invisible labels and those holding only spaces or line breaks have nothing to
        // read.
        if (!l || !font || f.alpha * l->color.a <= 0.02f ||
            l->text.find_first_not_of(" \n") == std::string::npos)
            continue;
        const UiRectArea box = TextBox(*l, f, *font), rect = f.ToScreen(f.rect);
        if (covered(i, box)) continue;
        const std::string name = PathOf(*l->gameObject) + " \"" + l->text + "\"";
        if (box.size().x > rect.size().x + 1)
            Add(screen, "label " + name + " does not fit its rect (" + Px(box.size().x) + " of " +
                            Px(rect.size().x) + " px)");
        texts.push_back({l, box, i});
        // Its own fill: the nearest sprite it stands on. The fades above both cancel out, so what is
        // judged is the label against its fill at any moment of a fade-in.
        for (const SceneObject* o = l->gameObject; o; o = o->parent()) {
            auto* s = o->GetComponent<UiSprite>();
            // An object with no sprite, or one that is not drawn, passes the search on to its
            // parent.
            if (!s || !s->enabled() || !order.count(s)) continue;
            const UiFrame& sf = items[order[s]].frame;
            // An invisible fill, or one that does not reach the text's centre, ends the search:
            // contrast is then not judged, not even against a sprite further up.
            if (sf.alpha <= 0.001f || !sf.ToScreen(sf.rect).Contains(box.center())) break;
            const float fa = std::clamp(s->color.a, 0.0f, 1.0f);
            // With both frames at 0.3 the quotient leaves just the label's own colour alpha. The
            // break above keeps the divisor over 0.001.
            const float a = std::clamp(l->color.a * f.alpha / sf.alpha, 0.0f, 1.0f);
            // The fill over what shows through it: the night, and for a button, which may stand over
            // the live scene, a street lamp or a lit window as well.
            auto judge = [&](float behind, const char* where) {
                // behind is a grey level, 0 or 1. A black fill at alpha 0.3 over 1 turns into 0.7
                // grey, on which white text reaches only about 2.1, a finding; over 0 the same
                // fill stays black and gives 21.
                const float fr = s->color.r * fa + behind * (1 - fa),
                            fg = s->color.g * fa + behind * (1 - fa),
                            fb = s->color.b * fa + behind * (1 - fa);
                const float ratio =
                    ContrastRatio(a * l->color.r + (1 - a) * fr, a * l->color.g + (1 - a) * fg,
                                  a * l->color.b + (1 - a) * fb, fr, fg, fb);
                if (ratio >= 3) return false;
                // One decimal made from a whole number: 2.34 becomes "23", then "2.3". A ratio is
                // at least 1, so there are two digits to split. 2.96 is printed as 3.0 though it
                // is below the limit.
                Add(screen, "label " + name + " has contrast " +
                                Px(ratio * 10).insert(Px(ratio * 10).size() - 1, ".") + " on its fill " +
                                PathOf(*s->gameObject) + where);
                return true;
            };
            // The bright case is tried only when the dark one found nothing, so a label gets one
            // contrast finding at most. An opaque fill looks the same over both.
            if (!judge(0, "") && o->GetComponent<UiButton>() && fa < 1) judge(1, " over a bright scene");
            break;
        }
    }
    // texts keeps the draw order, so i is the earlier label. The pair is dropped when a sprite
    // drawn after it hides the middle of the area they share, as the panel under the later label
    // may do.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (Overlap(texts[i].box, texts[j].box, 2) &&
                !covered(texts[i].order, {{std::max(texts[i].box.min.x, texts[j].box.min.x),
                                           std::max(texts[i].box.min.y, texts[j].box.min.y)},
                                          {std::min(texts[i].box.max.x, texts[j].box.max.x),
                                           std::min(texts[i].box.max.y, texts[j].box.max.y)}}))
                Add(screen, "labels " + PathOf(*texts[i].label->gameObject) + " \"" + texts[i].label->text +
                                "\" and " + PathOf(*texts[j].label->gameObject) + " \"" +
                                texts[j].label->text + "\" overlap");

    // What a finger can press: no two buttons over each other, nothing behind an open dialog.
    std::vector<size_t> pressable;
    for (size_t i = 0; i < items.size(); ++i) {
        const SceneObject& obj = *items[i].widget->gameObject;
        if (items[i].frame.alpha <= 0.001f || !TakesPointer(obj)) continue;
        const UiRectArea r = items[i].frame.ToScreen(items[i].frame.rect);
        // ui is set whenever top is. A widget outside the dialog is tested for both ways in: a
        // pointer at its centre, where no hit or a hit inside the dialog is fine, and a script's
        // click, which CanClick must refuse.
        if (top && !top->Holds(obj)) {
            const UiRect* hit = ui->HitTest(r.center());
            if (hit && !top->Holds(*hit->gameObject))
                Add(screen, PathOf(obj) + " behind the open dialog " + PathOf(*top->gameObject) +
                                " takes the pointer");
            for (auto& c : obj.components())
                if (auto* b = dynamic_cast<Clickable*>(c.get()); b && b->CanClick())
                    Add(screen, PathOf(obj) + " behind the open dialog " + PathOf(*top->gameObject) +
                                    " takes a script click");
            // Widgets behind the dialog stay out of the button pairs below.
            continue;
        }
        pressable.push_back(i);
    }
    for (size_t a = 0; a < pressable.size(); ++a)
        for (size_t b = a + 1; b < pressable.size(); ++b) {
            const UiDrawItem &x = items[pressable[a]], &y = items[pressable[b]];
            const SceneObject &ox = *x.widget->gameObject, &oy = *y.widget->gameObject;
            // A pointer widget nested in another is meant to lie over it.
            if (Below(ox, oy) || Below(oy, ox)) continue;
            if (Overlap(x.frame.ToScreen(x.frame.rect), y.frame.ToScreen(y.frame.rect), 2))
                Add(screen, "buttons " + PathOf(ox) + " and " + PathOf(oy) + " overlap");
        }
}

}  // namespace nl::test
