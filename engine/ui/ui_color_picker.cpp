/*
 * Converts colours between RGB and hue, saturation and brightness, and runs two picker widgets
 * that turn a pointer position into such values. Presses, drags and nudges end in Pick, which
 * stores the value, moves the thumb and sends a message up the parents to the nearest host.
 * Colours come back down through SendColorMessage; the handlers only update the widget and send
 * nothing, so no loop forms.
 */
#include "engine/ui/ui_color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/render/texture.h"
#include "engine/scene.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_system.h"

namespace nl {

Hsb Hsb::FromColor(const Color& c) {
    const float r = mathf::Clamp01(c.r), g = mathf::Clamp01(c.g), b = mathf::Clamp01(c.b);
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    Hsb o;
    o.a = c.a;
    o.b = max;
    o.s = max > 0 ? d / max : 0;
    if (d > 0) {
        // Hue counts in sixths of the circle, offset 0, 2 or 4 by the largest channel. For (1, 0,
        // 0.5) this gives -0.5, then -0.083, which wraps to 0.917.
        float h = max == r ? (g - b) / d : max == g ? 2 + (b - r) / d : 4 + (r - g) / d;
        h /= 6;
        o.h = h < 0 ? h + 1 : h;
    }
    return o;
}

Color Hsb::ToColor() const {
    // Hue wraps, so 1.25 reads as 0.25, while saturation and brightness clamp.
    const float hue = std::isfinite(h) ? h - std::floor(h) : 0;
    const float sat = mathf::Clamp01(std::isfinite(s) ? s : 0), v = mathf::Clamp01(std::isfinite(b) ? b : 0);
    const float sector = hue * 6;
    // A tiny negative hue can round up to exactly 1 after wrapping, making sector 6; the cap keeps
    // it in the last sector, where f = 1 gives red again.
    const int i = std::min(5, static_cast<int>(sector));
    const float f = sector - static_cast<float>(i);
    // Here p is the lowest channel, q the falling one and t the rising one. Hue 0.25 at full
    // saturation and brightness is sector 1.5, so q = 0.5 and the colour is (0.5, 1, 0).
    const float p = v * (1 - sat), q = v * (1 - sat * f), t = v * (1 - sat * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

void SendColorMessage(SceneObject* root, const std::string& message, const Hsb& color) {
    if (!root) return;
    for (auto& c : root->components())
        if (auto* p = dynamic_cast<UiColorPicker*>(c.get())) p->OnColorMessage(message, color);
    // Handlers must not add or remove children, as this walks the live list.
    for (Transform* child : root->transform.children())
        if (child && child->gameObject) SendColorMessage(child->gameObject, message, color);
}

void UiColorPicker::Configure(const ComponentData& d) {
    UiRect::Configure(d);
    if (d.Has("thumb")) thumb = d.Object("thumb");
    d.Read("isEnabled", isEnabled);
}

Vec2 UiColorPicker::PointAt(Vec2 p) const {
    const UiRectArea r = screenRect();
    const Vec2 s = r.size();
    // Clamping lets a drag beyond the edge pick the edge value; a rect without width or height
    // gives 0 on that axis.
    return {s.x > 0 ? mathf::Clamp01((p.x - r.min.x) / s.x) : 0,
            s.y > 0 ? mathf::Clamp01((p.y - r.min.y) / s.y) : 0};
}

void UiColorPicker::OnPointerPress(bool pressed, Vec2 p) {
    dragging = pressed;
    if (pressed) Pick(PointAt(p));
    Notify(onPress, pressed);
}

// Acts as a whole tap without a pointer: handlers hear the press, the value is picked, then they
// hear the release. A non-finite coordinate counts as 0.
void UiColorPicker::PickAt(Vec2 unit) {
    if (!isEnabled) return;
    Notify(onPress, true);
    Pick({mathf::Clamp01(std::isfinite(unit.x) ? unit.x : 0),
          mathf::Clamp01(std::isfinite(unit.y) ? unit.y : 0)});
    Notify(onPress, false);
}

void UiColorPicker::OnPointerDrag(Vec2, Vec2 p) {
    if (dragging) Pick(PointAt(p));
}

void UiColorPicker::PlaceThumb(Vec2 unit) {
    if (!thumb) return;
    Vec3 at = thumb->transform.localPosition();
    // Offsets are from the picker's middle: 0.75 on a width of 200 puts the thumb at x = 50. Its z
    // is kept.
    at.x = size.x * (unit.x - 0.5f);
    at.y = size.y * (unit.y - 0.5f);
    thumb->transform.SetLocalPosition(at);
}

// The search starts at the picker's own object and ends at the first host; with none, the message
// is dropped.
void UiColorPicker::Send(const std::string& message, Vec2 value) {
    for (SceneObject* o = gameObject; o;
         o = o->transform.parent() ? o->transform.parent()->gameObject : nullptr)
        for (auto& c : o->components())
            if (auto* host = dynamic_cast<UiColorPickerHost*>(c.get()))
                return host->OnPickerMessage(message, value);
}

// ---- The hue strip ----

void UiHueStrip::OnColorMessage(const std::string& message, const Hsb& color) {
    if (message != "SetColor") return;
    hue = mathf::Clamp01(color.h);
    PlaceThumb({hue, 0.5f});
}

void UiHueStrip::Pick(Vec2 unit) {
    // The right end stays 1 instead of wrapping to 0, so the thumb does not jump; ToColor gives
    // red for both.
    hue = unit.x;
    PlaceThumb({hue, 0.5f});
    Send("SetHue", {hue, 0});
}

void UiHueStrip::Nudge(Vec2 step) { Pick({mathf::Clamp01(hue + step.x), 0.5f}); }

void UiHueStrip::AppendQuads(const UiFrame& f, std::vector<UiQuad>& out) {
    if (!picture_) {
        // The six hexcone corners and red again: drawn filtered, the texels blend into the exact ramp.
        static const std::uint8_t corners[7][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                                                   {0, 0, 255}, {255, 0, 255}, {255, 0, 0}};
        picture_ = Texture::Solid(7, 1, 0, 0, 0);
        picture_->name = "hue strip";
        picture_->mipmapped = false;
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 3; ++k) picture_->pixels[i * 4 + k] = corners[i][k];
    }
    const UiRectArea r = f.ToScreen(f.rect);
    Color c = color;
    c.a *= f.alpha;
    // The coordinates run from the centre of the first texel to that of the last, so the corners
    // lie evenly: a sixth of the way along is 1.5 / 7, pure yellow.
    out.push_back({r.min, r.max, {0.5f / 7, 0.5f}, {6.5f / 7, 0.5f}, c, picture_});
}

// ---- The saturation-brightness square ----

void UiSaturationBrightnessSquare::OnColorMessage(const std::string& message, const Hsb& color) {
    // OnColorChange brings only a new hue; the thumb and the chosen saturation and brightness stay
    // put.
    if (message != "SetColor" && message != "OnColorChange") return;
    hue = mathf::Clamp01(color.h);
    if (message == "SetColor") {
        saturationBrightness = {mathf::Clamp01(color.s), mathf::Clamp01(color.b)};
        PlaceThumb(saturationBrightness);
    }
}

void UiSaturationBrightnessSquare::Pick(Vec2 unit) {
    saturationBrightness = unit;
    PlaceThumb(unit);
    Send("SetSaturationBrightness", unit);
}

void UiSaturationBrightnessSquare::Nudge(Vec2 step) {
    Pick({mathf::Clamp01(saturationBrightness.x + step.x), mathf::Clamp01(saturationBrightness.y + step.y)});
}

void UiSaturationBrightnessSquare::AppendQuads(const UiFrame& f, std::vector<UiQuad>& out) {
    // At one hue the colour is bilinear in saturation and brightness (b * (1 - s + s * pure hue)), so
    // four texels drawn filtered give the whole square exactly: black below, white to the pure hue above.
    if (!picture_) {
        picture_ = Texture::Solid(2, 2, 0, 0, 0);
        picture_->name = "saturation-brightness square";
        picture_->mipmapped = false;
    }
    // The texels depend on hue alone, so they are rewritten only when it changes. Texels 0 and 1,
    // the lower row, stay black.
    if (hue != drawnHue_) {
        drawnHue_ = hue;
        const Color pure = Hsb{hue, 1, 1, 1}.ToColor();
        auto put = [&](int texel, const Color& c) {
            const float rgb[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k)
                picture_->pixels[texel * 4 + k] = static_cast<std::uint8_t>(std::lround(rgb[k] * 255));
        };
        put(2, Color::White());
        put(3, pure);
        ++picture_->version;
    }
    const UiRectArea r = f.ToScreen(f.rect);
    Color c = color;
    c.a *= f.alpha;
    // Sampling between texel centres makes the blend span the whole square: at hue 0 its middle is
    // (0.5, 0.25, 0.25).
    out.push_back({r.min, r.max, {0.25f, 0.25f}, {0.75f, 0.75f}, c, picture_});
}

}  // namespace nl
