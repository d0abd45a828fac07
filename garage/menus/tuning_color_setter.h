#pragma once
// The garage's colour editing: the colour of the open editor as hue, saturation and brightness, set by
// the two colour pickers (or a preset), the gloss from the softness slider and the metal finishes from
// their row of swatches, all previewed on the shared car materials as the editor's painting type says.
// One setter serves the paint, metal, vinyl, LED and window-tint editors; each sets the fields it uses
// when it opens.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_color_picker.h"

namespace nl {

class Material;
class Scene;
class UiLabel;
class UiSlider;
class UiHueStrip;
class UiSaturationBrightnessSquare;

// One metal swatch: the finish it shows and what it multiplies the editor's base price by.
struct MetallicButton {
    const char* name;  // its caption (text id)
    Color metallicColor;
    float metallic;
    int priceMultiplier;
};

class TuningColorSetter : public Component, public UiColorPickerHost {
public:
    // What ApplyColor paints: "singlePart", "metallicFull", "metallicSingle", "windows", "vinyl", "carLed".
    std::string paintingType = "singlePart";
    Color colorToSet = Color::White();        // the pickers start here; the metal finishes apply it as is
    std::shared_ptr<Material> materialToSet;  // the target of single-area painting and of the LEDs
    Hsb color;                                // the picked colour
    float transparency = 1;                   // alpha of the window and vinyl painting
    float softness = 0.97f;                   // gloss before the hub's softness factor, 0.75 to 1
    float metallic = 0;

    static const std::array<Color, 12> kPresets;
    static const std::array<MetallicButton, 6> kMetallicButtons;

    // The widgets (made by Build): the pickers and presets, the metal row, the softness row.
    SceneObject* colorSetterParent = nullptr;
    SceneObject* metalSelectorParent = nullptr;
    SceneObject* softnessRow = nullptr;  // the softness slider with its title and percentage
    UiSlider* softnessSlider = nullptr;
    UiLabel* softnessPercentage = nullptr;
    UiHueStrip* hueStrip = nullptr;
    UiSaturationBrightnessSquare* saturationBrightnessSquare = nullptr;

    // What the open editor does on a press of a picker or a preset (show its install button), of the
    // softness slider, and on the choice of a metal swatch.
    std::function<void()> onPickerPress, onSoftnessPress;
    std::function<void(const MetallicButton&)> onMetalSwatch;

    // Makes the editor panel (bottom of the screen, hidden parts) under parent and the setter on it.
    static TuningColorSetter* Build(Scene& s, SceneObject* parent);

    // The pickers' thumbs at colorToSet.
    void SetThumpPositions();
    // Paints color by paintingType, then tells the pickers.
    void ApplyColor();
    void SetHue(float hue);
    void SetSaturationBrightness(Vec2 sb);
    void OnPickerMessage(const std::string& message, Vec2 value) override;

    // The softness slider moved: softness = value * 0.25 + 0.75, shown at once.
    void UpdateValue(float sliderValue);
    // Puts the slider at a stored softness ((softness - 0.75) * 4) and takes that softness as it is.
    void ShowSoftness(float storedSoftness);
    void SetSoftnessShown(bool shown);
    // A preset colour, as if picked.
    void SelectPreset(int i);
    // A metal swatch: its colour and metalness applied at once; the editor prices it.
    void ChooseMetal(int i);
    // Hides the pickers, the metal row and the softness slider, and forgets the editor's handlers.
    void HideAll();
    // Keys and controller: a step of the hue (x) and of the brightness (y) while the pickers show.
    void Nudge(Vec2 step);

    // "% 88" for a slider at 0.88 (halves to even).
    static std::string PercentText(float sliderValue);

private:
    void Pressed();
};

}  // namespace nl
