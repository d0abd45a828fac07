/*
 * Ties the names used in content files to the widget, dialog and tween classes, so a scene can be
 * built from data.
 */
#include "engine/ui/ui_registration.h"

#include "engine/component_registry.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_color_picker.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

// The strings are the contract with content: a class can be renamed freely, but a changed string
// breaks the files that use it.
void RegisterUiComponents() {
    ComponentRegistry::Register<UiRect>("UiRect");
    ComponentRegistry::Register<UiPanel>("UiPanel");
    ComponentRegistry::Register<UiLabel>("UiLabel");
    ComponentRegistry::Register<UiSprite>("UiSprite");
    ComponentRegistry::Register<UiTexture>("UiTexture");
    ComponentRegistry::Register<UiButton>("UiButton");
    // A slider is no UiRect, so its object needs a widget too for the hit test to find it.
    ComponentRegistry::Register<UiSlider>("UiSlider");
    ComponentRegistry::Register<UiScrollView>("UiScrollView");
    ComponentRegistry::Register<UiModal>("UiModal");
    // The two concrete pickers are registered; their base UiColorPicker is abstract.
    ComponentRegistry::Register<UiHueStrip>("UiHueStrip");
    ComponentRegistry::Register<UiSaturationBrightnessSquare>("UiSaturationBrightnessSquare");
    ComponentRegistry::Register<TweenAlpha>("TweenAlpha");
    ComponentRegistry::Register<TweenPosition>("TweenPosition");
    ComponentRegistry::Register<TweenScale>("TweenScale");
    ComponentRegistry::Register<TweenRotation>("TweenRotation");
    ComponentRegistry::Register<TweenColor>("TweenColor");
}

}  // namespace nl
