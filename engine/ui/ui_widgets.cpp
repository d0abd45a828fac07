/*
 * Reads the widgets' fields and turns each visible widget into screen quads for the UI to draw.
 * Configure runs the rect's own reading first, then the widget's fields. AppendQuads maps the
 * frame's rect to the screen, fades the widget's colour by the frame's alpha and adds quads to the
 * end of a list that other widgets share. A label makes one quad per visible glyph from the font
 * atlas, a sprite builds its picture upright and then turns it, and a texture widget adds a single
 * quad.
 */
#include "engine/ui/ui_widgets.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/strings.h"
#include "engine/transform.h"
#include "engine/ui/font.h"

namespace nl {

namespace {

// Works on a copy, so the widget's own colour stays as set and fades don't build up from frame to
// frame.
Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Loads an image by resource path; a missing one is reported once and drawn as a plain colour.
std::shared_ptr<Texture> LoadPicture(const std::string& path, const Component& who) {
    try {
        if (auto t = Texture::TryLoad(path)) return t;
        LogError(who.gameObject->name + " " + who.typeName() + ": image \"" + path + "\" missing");
    } catch (const std::exception& e) {
        // A load that throws ends like a missing image, in nullptr, so one bad picture doesn't
        // stop the drawing.
        LogError(who.gameObject->name + " " + who.typeName() + ": " + e.what());
    }
    return nullptr;
}

}  // namespace

void UiLabel::Configure(const ComponentData& d) {
    UiRect::Configure(d);
    d.Read("text", text);
    d.Read("textId", textId);
    // A textId wins over "text". The lookup happens here only, so drawing uses whatever string it
    // gave.
    if (!textId.empty()) text = Strings::Get(textId);
    d.Read("fontSize", fontSize);
    if (d.Has("alignment")) {
        std::string a;
        d.Read("alignment", a);
        if (a == "left")
            alignment = UiAlign::Left;
        else if (a == "center")
            alignment = UiAlign::Center;
        else if (a == "right")
            alignment = UiAlign::Right;
        else
            d.Fail("alignment", "\"left\", \"center\" or \"right\"");
    }
}

// Measures at the font's pixel step and scales back: if size 40 fell on step 32, the result would
// be multiplied by 1.25.
Vec2 UiLabel::printedSize() const {
    Font* font = Font::Default();
    if (!font || fontSize <= 0) return {};
    int px = Font::SizeStep(fontSize);
    return font->Measure(text, px) * (fontSize / px);
}

void UiLabel::AppendQuads(const UiFrame& f, std::vector<UiQuad>& out) {
    Font* font = Font::Default();
    // The checks on fontSize and scale.y also protect the divisions below.
    if (!font || text.empty() || fontSize <= 0 || f.scale.y <= 0) return;
    float wanted = fontSize * f.scale.y;
    int px = Font::SizeStep(wanted);
    // Glyph metrics are in pixels of step px; ky and kx bring them to screen size, each with its
    // own axis scale. With fontSize 32, scale (3, 2) and a step of 64, ky is 1 and kx is 1.5.
    float ky = wanted / px, kx = ky * (f.scale.x / f.scale.y);
    UiRectArea r = f.ToScreen(f.rect);
    std::u32string all = DecodeUtf8(text);
    // Starts with one line so back() is valid; a trailing "\n" leaves an empty line that still
    // counts in the height.
    std::vector<std::u32string> lines(1);
    for (char32_t cp : all) {
        if (cp == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    float lineH = font->LineHeight(px) * ky;
    // Screen y grows upward: three lines of height 20 start 30 above the centre, and each baseline
    // lies 20 below the last.
    float top = r.center().y + lines.size() * lineH * 0.5f;
    Color c = Faded(color, f.alpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        float width = 0;
        // Must add up the same advances and kerning as the drawing loop below, or centred and
        // right-aligned lines shift.
        for (size_t k = 0; k < line.size(); ++k)
            width +=
                (font->GetGlyph(line[k], px).advance + (k ? font->Kerning(line[k - 1], line[k], px) : 0)) *
                kx;
        float x = alignment == UiAlign::Left    ? r.min.x
                  : alignment == UiAlign::Right ? r.max.x - width
                                                : r.center().x - width * 0.5f;
        float baseline = top - font->Ascent(px) * ky - i * lineH;
        for (size_t k = 0; k < line.size(); ++k) {
            if (k) x += font->Kerning(line[k - 1], line[k], px) * kx;
            const Font::Glyph& g = font->GetGlyph(line[k], px);
            if (!g.blank)
                out.push_back({{x + g.min.x * kx, baseline + g.min.y * ky},
                               {x + g.max.x * kx, baseline + g.max.y * ky},
                               g.uvMin,
                               g.uvMax,
                               c,
                               font->atlas()});
            // Blank glyphs such as spaces add no quad but still move the pen.
            x += g.advance * kx;
        }
    }
}

void UiSprite::Configure(const ComponentData& d) {
    UiRect::Configure(d);
    d.Read("sprite", spriteName);
    d.Read("fillAmount", fillAmount);
    d.Read("invertFill", invertFill);
    if (d.Has("fillType")) {
        std::string t;
        d.Read("fillType", t);
        if (t == "none")
            fillType = UiFill::None;
        else if (t == "horizontal")
            fillType = UiFill::Horizontal;
        else if (t == "vertical")
            fillType = UiFill::Vertical;
        else if (t == "radial")
            fillType = UiFill::Radial;
        else
            d.Fail("fillType", "\"none\", \"horizontal\", \"vertical\" or \"radial\"");
    }
}

// Only stores the name; the next draw sees that it differs from loaded_ and loads the image.
void UiSprite::SetSprite(const std::string& name) { spriteName = name; }

void UiSprite::AppendQuads(const UiFrame& f, std::vector<UiQuad>& out) {
    // Quads before this index belong to widgets already drawn and must not be turned.
    const size_t first = out.size();
    AppendUnturned(f, out);
    // The object's rotation (with its parents'): about the screen axis it turns the picture, about x
    // or y it tips it, foreshortened. Both happen about the widget's pivot point.
    const Quat q = transform->rotation();
    // Dropping z gives the foreshortening: 60 degrees about y leaves right at (0.5, 0), half the
    // width.
    const Vec3 rx = q * Vec3{1, 0, 0}, uy = q * Vec3{0, 1, 0};
    const Vec2 right{rx.x, rx.y}, up{uy.x, uy.y};
    if (std::fabs(right.x - 1) < 1e-5f && std::fabs(right.y) < 1e-5f && std::fabs(up.x) < 1e-5f &&
        std::fabs(up.y - 1) < 1e-5f)
        return;
    const UiRectArea r = f.ToScreen(f.rect);
    const Vec2 at{r.min.x + r.size().x * pivot.x, r.min.y + r.size().y * pivot.y};
    for (size_t i = first; i < out.size(); ++i) {
        UiQuad& o = out[i];
        // Only the quad's centre moves here; min and max keep the unturned size, and right and up
        // carry the turn. At 90 degrees about z, a centre 10 to the right of the pivot lands 10
        // above it.
        const Vec2 half = (o.max - o.min) * 0.5f, mid = (o.min + o.max) * 0.5f - at;
        const Vec2 moved = at + right * mid.x + up * mid.y;
        o.min = moved - half, o.max = moved + half;
        o.right = right, o.up = up;
    }
}

void UiSprite::AppendUnturned(const UiFrame& f, std::vector<UiQuad>& out) {
    if (spriteName != loaded_) {
        // Recorded before loading, so a missing image is tried and logged once, not on each draw.
        // A texture set directly stays until spriteName changes.
        loaded_ = spriteName;
        texture = spriteName.empty() ? nullptr : LoadPicture(spriteName, *this);
    }
    UiRectArea r = f.ToScreen(f.rect);
    Color c = Faded(color, f.alpha);
    float fill = mathf::Clamp01(fillAmount);
    // Position and uv use the same fractions, so a partial fill crops the picture instead of
    // squeezing it: 0.25 of a 200-wide sprite is 50 wide and shows u from 0 to 0.25.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        Vec2 s = r.size();
        out.push_back({{r.min.x + s.x * u0, r.min.y + s.y * v0},
                       {r.min.x + s.x * u1, r.min.y + s.y * v1},
                       {u0, v0},
                       {u1, v1},
                       c,
                       texture});
    };
    // Comes before the empty check because None ignores fillAmount, even at 0.
    if (fillType == UiFill::None || fill >= 1) return quad(0, 0, 1, 1);
    if (fill <= 0) return;
    switch (fillType) {
        case UiFill::Horizontal:
            return invertFill ? quad(1 - fill, 0, 1, 1) : quad(0, 0, fill, 1);
        case UiFill::Vertical:
            return invertFill ? quad(0, 1 - fill, 1, 1) : quad(0, 0, 1, fill);
        default:
            break;
    }
    // Radial: cells of a grid whose centre lies within the swept angle, merged into runs per row.
    constexpr int kCells = 16;
    for (int row = 0; row < kCells; ++row) {
        int runStart = -1;
        // Runs one column past the end, where in stays false, to close a run that reaches the
        // right edge.
        for (int col = 0; col <= kCells; ++col) {
            bool in = false;
            if (col < kCells) {
                float x = (col + 0.5f) / kCells * 2 - 1, y = (row + 0.5f) / kCells * 2 - 1;
                float angle = std::atan2(x, y);  // clockwise from straight up
                if (angle < 0) angle += 2 * kPi;
                float part = angle / (2 * kPi);
                // Mirrors the sweep: a cell due left goes from 0.75 to 0.25 and so fills early.
                if (invertFill) part = 1 - part;
                in = part < fill;
            }
            if (in && runStart < 0) runStart = col;
            if (!in && runStart >= 0) {
                quad(static_cast<float>(runStart) / kCells, static_cast<float>(row) / kCells,
                     static_cast<float>(col) / kCells, static_cast<float>(row + 1) / kCells);
                runStart = -1;
            }
        }
    }
}

void UiTexture::Configure(const ComponentData& d) {
    UiRect::Configure(d);
    if (d.Has("texture")) {
        std::string path;
        d.Read("texture", path);
        mainTexture = Texture::TryLoad(path);
        if (!mainTexture) d.Fail("texture", "the resource path of an image (no \"" + path + "\")");
    }
    if (d.Has("uvRect")) {
        std::vector<float> uv;
        d.Read("uvRect", uv);
        // The count has to be settled here, as four elements are indexed next.
        if (uv.size() != 4) d.Fail("uvRect", "[u0, v0, u1, v1]");
        uvMin = {uv[0], uv[1]};
        uvMax = {uv[2], uv[3]};
    }
}

void UiTexture::AppendQuads(const UiFrame& f, std::vector<UiQuad>& out) {
    // Without a texture nothing is drawn, unlike a sprite, which still adds a plain coloured quad.
    if (!mainTexture) return;
    UiRectArea r = f.ToScreen(f.rect);
    out.push_back({r.min, r.max, uvMin, uvMax, Faded(color, f.alpha), mainTexture});
}

}  // namespace nl
