#pragma once
// The colour-picker pair: a hue strip and a saturation-brightness square. Each is a widget that takes
// the pointer (mouse and touch alike) and a nudge (keys and controller), moves its thumb and tells the
// colour's owner what was picked; the owner places both thumbs and shows its colour by broadcasting
// messages down the tree.
//
// Messages, by name:
//   to the pickers (SendColorMessage): "SetColor" places the thumbs at a colour, "OnColorChange" says
//     the colour changed (the square redraws in the new hue);
//   from the pickers (to the nearest UiColorPickerHost above them): "SetHue" with the hue (x, 0 to 1),
//     "SetSaturationBrightness" with saturation and brightness (x, y, each 0 to 1).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"

namespace nl {

struct Texture;

// A colour as hue, saturation and brightness, each 0 to 1, with alpha carried along.
struct Hsb {
    float h = 0, s = 0, b = 0, a = 1;
    // The standard hexcone conversions; a grey has hue 0, black has saturation 0.
    static Hsb FromColor(const Color& c);
    Color ToColor() const;
    bool operator==(const Hsb&) const = default;
};

// What the pickers tell: implemented by the component that owns the colour.
class UiColorPickerHost {
public:
    virtual ~UiColorPickerHost() = default;
    virtual void OnPickerMessage(const std::string& message, Vec2 value) = 0;
};

// Sends message with color to every colour picker in root and below (inactive ones too, so a hidden
// picker shows the right thumb when it opens).
void SendColorMessage(SceneObject* root, const std::string& message, const Hsb& color);

class UiColorPicker : public UiRect, public UiPointerHandler {
public:
    SceneObject* thumb = nullptr;  // a child of the widget, moved to the picked point
    bool isEnabled = true;
    bool dragging = false;  // a pointer holds the thumb
    // Press and release of the thumb (the garage shows its install button on a press).
    std::vector<std::function<void(bool pressed)>> onPress;

    void Configure(const ComponentData& d) override;  // the rect's fields, "thumb", "isEnabled"
    // The colour messages this picker answers ("SetColor", "OnColorChange"); others are ignored.
    virtual void OnColorMessage(const std::string& message, const Hsb& color) = 0;
    // Moves the thumb by a step of the keys or the controller and reports the new point.
    virtual void Nudge(Vec2 step) = 0;
    // A press and release at a point of the widget (0 to 1 on both axes), as a tap there would be.
    void PickAt(Vec2 unit);

    bool AcceptsPointer() const override { return isEnabled; }
    void OnPointerPress(bool pressed, Vec2 screenPos) override;
    void OnPointerDrag(Vec2 delta, Vec2 screenPos) override;

protected:
    // The point under the pointer in the widget, 0 to 1 on both axes.
    Vec2 PointAt(Vec2 screenPos) const;
    virtual void Pick(Vec2 unit) = 0;
    void PlaceThumb(Vec2 unit);
    void Send(const std::string& message, Vec2 value);
};

// Hue from left (red) through yellow, green, cyan, blue and magenta to red again on the right.
class UiHueStrip : public UiColorPicker {
public:
    float hue = 0;
    void OnColorMessage(const std::string& message, const Hsb& color) override;
    void Nudge(Vec2 step) override;
    void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) override;

protected:
    void Pick(Vec2 unit) override;

private:
    std::shared_ptr<Texture> picture_;
};

// Saturation along x (grey to full colour), brightness along y (black to bright), in the hue last told.
class UiSaturationBrightnessSquare : public UiColorPicker {
public:
    float hue = 0;
    Vec2 saturationBrightness{0, 1};
    void OnColorMessage(const std::string& message, const Hsb& color) override;
    void Nudge(Vec2 step) override;
    void AppendQuads(const UiFrame& frame, std::vector<UiQuad>& out) override;

protected:
    void Pick(Vec2 unit) override;

private:
    std::shared_ptr<Texture> picture_;
    float drawnHue_ = -1;
};

}  // namespace nl
