/*
 * Holds the colour being edited and puts it on the car for whichever finish editor is open. The
 * editor sets paintingType and colorToSet, plus materialToSet or transparency where that type uses
 * them, then calls SetThumpPositions to start the pickers from that colour. Pickers, presets and
 * metal swatches change the shared state and go through ApplyColor, which picks the target
 * material by paintingType and sends the colour back to the widgets. The gloss slider takes a
 * shorter path through UpdateValue. Editors learn of input through three callbacks, which HideAll
 * clears.
 */
#include "garage/menus/tuning_color_setter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "hub/the_manager.h"

namespace nl {

using namespace garage_ui;

// A preset's place here is the number SelectPreset takes. The alpha of 1 is not used for painting,
// because SelectPreset keeps the alpha of the colour being edited.
const std::array<Color, 12> TuningColorSetter::kPresets{{{0.85f, 0.1f, 0.08f, 1},
                                                         {0.95f, 0.45f, 0.05f, 1},
                                                         {0.95f, 0.8f, 0.1f, 1},
                                                         {0.35f, 0.75f, 0.15f, 1},
                                                         {0.05f, 0.45f, 0.3f, 1},
                                                         {0.1f, 0.6f, 0.85f, 1},
                                                         {0.1f, 0.2f, 0.65f, 1},
                                                         {0.45f, 0.15f, 0.7f, 1},
                                                         {0.9f, 0.35f, 0.6f, 1},
                                                         {0.95f, 0.95f, 0.96f, 1},
                                                         {0.45f, 0.47f, 0.5f, 1},
                                                         {0.06f, 0.06f, 0.07f, 1}}};

// From the plain satin to the full chrome, the brighter and more mirror-like the dearer.
const std::array<MetallicButton, 6> TuningColorSetter::kMetallicButtons{{
    {TextId("garage.metal.satin"), {0.78f, 0.79f, 0.8f, 1}, 0.55f, 1},
    {TextId("garage.metal.gunmetal"), {0.3f, 0.32f, 0.35f, 1}, 0.85f, 2},
    {TextId("garage.metal.copper"), {0.93f, 0.58f, 0.42f, 1}, 0.95f, 3},
    {TextId("garage.metal.bronze"), {0.72f, 0.5f, 0.25f, 1}, 0.95f, 3},
    {TextId("garage.metal.gold"), {1.0f, 0.77f, 0.34f, 1}, 1.0f, 4},
    {TextId("garage.metal.chrome"), {0.9f, 0.91f, 0.93f, 1}, 1.0f, 5},
}};

// There is no clamping here, so 1.2 reads "% 120", while a non-finite value reads "% 0". A tie
// such as 0.125 reads "% 12".
std::string TuningColorSetter::PercentText(float sliderValue) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float v = std::isfinite(sliderValue) ? sliderValue : 0;
    return "% " + std::to_string(static_cast<int>(std::nearbyint(v * 100)));
}

TuningColorSetter* TuningColorSetter::Build(Scene& s, SceneObject* parent) {
    // The editor's strip along the bottom; the open editor's own panel under it keeps the install
    // button on the right, these widgets take the left and the middle.
    SceneObject* editor = Panel(s, "ColorEditor", parent, {{0.5f, 0}, {0, 125}, {820, 200}});
    // The setter sits on the panel that holds the pickers: they tell it what they pick, and its
    // messages go down to them.
    auto* self = editor->AddComponent<TuningColorSetter>();

    // The widgets below capture self as a bare pointer. They are all children of the editor object
    // that carries this component.
    self->colorSetterParent = Panel(s, "ColorSetterParent", editor, {{0.5f, 0.5f}, {}, {820, 200}});
    SceneObject* pickers = self->colorSetterParent;
    // The frame is 8 larger than the square in each direction, which leaves a border of 4 on every
    // side; the hue strip gets the same.
    Box(s, "SquareFrame", pickers, {{0.5f, 0.5f}, {-310, 0}, {178, 178}}, kDim, 2);
    auto* square =
        s.CreateObject("SaturationBrightnessSquare", pickers)->AddComponent<UiSaturationBrightnessSquare>();
    square->anchor = {0.5f, 0.5f};
    square->offset = {-310, 0};
    square->size = {170, 170};
    square->depth = 3;
    self->saturationBrightnessSquare = square;
    Box(s, "HueFrame", pickers, {{0.5f, 0.5f}, {0, 62}, {368, 42}}, kDim, 2);
    auto* strip = s.CreateObject("HueStrip", pickers)->AddComponent<UiHueStrip>();
    strip->anchor = {0.5f, 0.5f};
    strip->offset = {0, 62};
    strip->size = {360, 34};
    strip->depth = 3;
    self->hueStrip = strip;
    // Thumbs: a white ring with a dark core, readable on any colour.
    auto thumb = [&](UiColorPicker* p, Vec2 size) {
        UiSprite* ring = Box(s, "Thumb", p->gameObject, {{0.5f, 0.5f}, {}, size}, kText, 4);
        Box(s, "Core", ring->gameObject, {{0.5f, 0.5f}, {}, {size.x - 6, size.y - 6}},
            {0.05f, 0.05f, 0.08f, 1}, 5);
        p->thumb = ring->gameObject;
        // Only the press counts, so one drag tells the editor once and the release is ignored.
        p->onPress.push_back([self](bool pressed) {
            if (pressed) self->Pressed();
        });
    };
    thumb(square, {18, 18});
    thumb(strip, {12, 44});
    for (size_t i = 0; i < kPresets.size(); ++i) {
        // Twelve presets at steps of 30 run from -165 to 165, which keeps them within the width of
        // the hue strip above.
        const float x = -165 + static_cast<float>(i) * 30;
        Box(s, "PresetFrame", pickers, {{0.5f, 0.5f}, {x, 14}, {28, 28}}, kDim, 2);
        Button(
            s, "ColorPreset" + std::to_string(i), pickers, "", {{0.5f, 0.5f}, {x, 14}, {24, 24}},
            [self, i] { self->SelectPreset(static_cast<int>(i)); }, kPresets[i], 16, 3);
    }
    pickers->SetActive(false);

    self->metalSelectorParent = Panel(s, "MetalSelectorParent", editor, {{0.5f, 0.5f}, {}, {820, 200}});
    for (size_t i = 0; i < kMetallicButtons.size(); ++i) {
        const MetallicButton& m = kMetallicButtons[i];
        // Six swatches at steps of 100 run from -350 to 150, so the last frame ends at 193 and the
        // right of the strip stays free.
        const float x = -350 + static_cast<float>(i) * 100;
        Box(s, "MetalFrame", self->metalSelectorParent, {{0.5f, 0.5f}, {x, 50}, {86, 62}}, kDim, 2);
        Button(
            s, "MetalSwatch" + std::to_string(i), self->metalSelectorParent, "",
            {{0.5f, 0.5f}, {x, 50}, {80, 56}}, [self, i] { self->ChooseMetal(static_cast<int>(i)); },
            m.metallicColor, 16, 3);
        Text(s, "MetalName", self->metalSelectorParent, TextOf{m.name}, 15, {{0.5f, 0.5f}, {x, 5}, {98, 22}},
             kText, 0, 3);
    }
    self->metalSelectorParent->SetActive(false);

    // Under the strip and the presets, clear of the square on the left and the install button on the right.
    SceneObject* gloss = Panel(s, "SoftnessRow", editor, {{0.5f, 0.5f}, {0, -52}, {420, 40}});
    Text(s, "SoftnessTitle", gloss, TextOf{"garage.setter.gloss"}, 18, {{0.5f, 0.5f}, {-145, 0}, {100, 30}},
         kDim, 0, 3);
    // The start position 0.88 matches the "% 88" label below and stands for a softness of 0.88 *
    // 0.25 + 0.75 = 0.97, the same value ShowSoftness falls back to.
    self->softnessSlider = Slider(s, "SoftnessSlider", gloss, {{0.5f, 0.5f}, {30, 0}, {230, 18}}, 0.88f,
                                  [self](float v) { self->UpdateValue(v); });
    // Pressing the gloss slider has its own callback, so an editor can tell it from a press on the
    // colour pickers.
    self->softnessSlider->onPress.push_back([self](bool pressed) {
        if (pressed && self->onSoftnessPress) self->onSoftnessPress();
    });
    self->softnessPercentage =
        Text(s, "SoftnessPercentage", gloss, "% 88", 20, {{0.5f, 0.5f}, {190, 0}, {64, 30}}, kText, -1, 3);
    self->softnessRow = gloss;
    gloss->SetActive(false);
    return self;
}

// Replaces the whole working colour, alpha included, with colorToSet and tells the pickers to move
// there. It writes to no material itself; ApplyColor does that.
void TuningColorSetter::SetThumpPositions() {
    color = Hsb::FromColor(colorToSet);
    SendColorMessage(gameObject, "SetColor", color);
}

void TuningColorSetter::ApplyColor() {
    // UpdateValue uses the same product, so the gloss does not jump when a colour change follows a
    // slider move.
    const float gloss = softness * TheManager::softnessMultiplier;
    if (paintingType == "singlePart") {
        if (materialToSet) {
            materialToSet->SetColor("_Color", color.ToColor());
            materialToSet->SetFloat("_Glossiness", gloss);
            materialToSet->SetFloat("_Metallic", metallic);
        }
    } else if (paintingType == "metallicFull" || paintingType == "metallicSingle") {
        // Metal finishes take colorToSet, the swatch's exact colour, and not the pickers' color.
        // "metallicFull" paints the car's main material, "metallicSingle" the one in
        // materialToSet.
        const auto& m = paintingType == "metallicFull" ? TheManager::carMainMaterial : materialToSet;
        if (m) {
            m->SetColor("_Color", colorToSet);
            m->SetFloat("_Glossiness", gloss);
            m->SetFloat("_Metallic", metallic);
        }
    } else if (paintingType == "windows") {
        // The alpha comes from transparency each time, so picking another colour does not change
        // how dark the glass is. Either window material may be missing.
        color.a = transparency;
        for (const auto& w : {TheManager::windowMat, TheManager::sideBackWindowMat})
            if (w) w->SetColor("_Color", color.ToColor());
    } else if (paintingType == "vinyl") {
        // Vinyl is tinted through the car's main material, with gloss and metallic left alone.
        color.a = transparency;
        if (TheManager::carMainMaterial) TheManager::carMainMaterial->SetColor("_Color", color.ToColor());
    } else if (paintingType == "carLed") {
        if (materialToSet) materialToSet->SetColor("_Color", color.ToColor());
    }
    // Sent for every paintingType, even one that matched no branch, and last, so that the
    // receivers get the colour with its final alpha.
    SendColorMessage(gameObject, "OnColorChange", color);
}

// Hue runs from 0 to 1 and stops at the ends instead of wrapping round; a non-finite hue counts as
// 0.
void TuningColorSetter::SetHue(float hue) {
    color.h = mathf::Clamp01(std::isfinite(hue) ? hue : 0);
    ApplyColor();
}

// x is the saturation and y the brightness, each limited to 0 to 1.
void TuningColorSetter::SetSaturationBrightness(Vec2 sb) {
    color.s = mathf::Clamp01(std::isfinite(sb.x) ? sb.x : 0);
    color.b = mathf::Clamp01(std::isfinite(sb.y) ? sb.y : 0);
    ApplyColor();
}

// Entry point for what the pickers send. The hue strip's value is in x alone, and messages with
// other names are ignored.
void TuningColorSetter::OnPickerMessage(const std::string& message, Vec2 value) {
    if (message == "SetHue") SetHue(value.x);
    if (message == "SetSaturationBrightness") SetSaturationBrightness(value);
}

void TuningColorSetter::UpdateValue(float sliderValue) {
    const float v = mathf::Clamp01(std::isfinite(sliderValue) ? sliderValue : 0);
    // Position 0 gives a softness of 0.75, 0.5 gives 0.875 and 1 gives 1.
    softness = v * 0.25f + 0.75f;
    // Build creates the slider before this label, so a report that early finds no label to write
    // to.
    if (softnessPercentage) softnessPercentage->text = PercentText(v);
    // The gloss shows while the slider moves, on whatever the editor previews.
    if (paintingType == "singlePart" || paintingType == "metallicFull" || paintingType == "metallicSingle") {
        const auto& m = paintingType == "metallicFull" ? TheManager::carMainMaterial : materialToSet;
        // Only the gloss is written, so the colour and metallic already on the material stay. The
        // other painting types just keep the softness.
        if (m) m->SetFloat("_Glossiness", softness * TheManager::softnessMultiplier);
    }
}

void TuningColorSetter::ShowSoftness(float storedSoftness) {
    // The slider shows 0.75 to 1; a stored softness outside that (a stock rim's) is kept as it is
    // until the slider is moved.
    const float stored = std::isfinite(storedSoftness) ? storedSoftness : 0.97f;
    // The inverse of UpdateValue: 0.97 gives 0.88. A stored 0.5 gives -1 and shows as 0.
    const float v = mathf::Clamp01((stored - 0.75f) * 4);
    softnessSlider->SetValue(v);  // reports back through UpdateValue when it moves
    // Must follow SetValue, whose report sets softness from the clamped position: a stored 0.5
    // would otherwise turn into 0.75.
    softness = stored;
    // Written here as well, because no report comes when the slider already stood at this
    // position.
    softnessPercentage->text = PercentText(softnessSlider->value);
}

void TuningColorSetter::SetSoftnessShown(bool shown) { softnessRow->SetActive(shown); }

void TuningColorSetter::Pressed() {
    if (onPickerPress) onPickerPress();
}

void TuningColorSetter::SelectPreset(int i) {
    // Does nothing while the pickers are hidden, so a call from elsewhere cannot recolour a car
    // that is showing metals.
    if (i < 0 || i >= static_cast<int>(kPresets.size()) || !colorSetterParent->activeInHierarchy()) return;
    // SetThumpPositions overwrites the alpha with the preset's 1. With an alpha of 0.4, the new
    // colour also ends at 0.4.
    const float alpha = color.a;
    colorToSet = kPresets[i];
    SetThumpPositions();
    color.a = alpha;
    // The editor hears of the press before the new colour reaches the material, the same order as
    // in Nudge.
    Pressed();
    ApplyColor();
}

void TuningColorSetter::ChooseMetal(int i) {
    if (i < 0 || i >= static_cast<int>(kMetallicButtons.size()) || !metalSelectorParent->activeInHierarchy())
        return;
    const MetallicButton& m = kMetallicButtons[i];
    // The pickers' color stays untouched, since the metal branch of ApplyColor reads colorToSet.
    // The softness set earlier carries over to the new metal.
    colorToSet = m.metallicColor;
    metallic = m.metallic;
    ApplyColor();
    // The gloss row appears once a metal is chosen, and its label is refreshed to match the
    // slider.
    SetSoftnessShown(true);
    softnessPercentage->text = PercentText(softnessSlider->value);
    // Called last, so the editor finds the metal already applied. The reference points into the
    // static table and stays valid.
    if (onMetalSwatch) onMetalSwatch(m);
}

// Dropping the callbacks keeps a closed editor from being told about the next one's input.
// paintingType, colorToSet and materialToSet keep their old values, so the next editor must set
// the ones it uses.
void TuningColorSetter::HideAll() {
    colorSetterParent->SetActive(false);
    metalSelectorParent->SetActive(false);
    SetSoftnessShown(false);
    onPickerPress = nullptr;
    onSoftnessPress = nullptr;
    onMetalSwatch = nullptr;
}

void TuningColorSetter::Nudge(Vec2 step) {
    if (!colorSetterParent->activeInHierarchy()) return;
    // Reported even for a zero step, and before the pickers move.
    Pressed();
    // The horizontal step moves the hue and the vertical one the brightness; saturation is not
    // changed. Each picker is called only for a step on its own axis.
    if (step.x != 0) hueStrip->Nudge({step.x, 0});
    if (step.y != 0) saturationBrightnessSquare->Nudge({0, step.y});
}

}  // namespace nl
