#pragma once
// The LED shop: the glow under the car in a colour picked with the colour setter, shown while choosing;
// fitting charges through the purchase flow, switches the car's LEDs on in that colour and steps back
// to the visual menu. The back step shows the car's stored LEDs again (off when none were fitted).
#include <string>

#include "engine/math.h"
#include "garage/menus/finish_editor.h"

namespace nl {

class LedMenu : public FinishEditor {
public:
    explicit LedMenu(GarageContext& ctx) : FinishEditor(ctx, "Visual", TextId("garage.title.customise")) {
        currentCustomizationName = "LEDS";
    }

    bool chosen = false;                     // a colour was picked since the editor opened
    SceneObject* installedSprite = nullptr;  // the shown glow is the fitted one

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenLeds
    void Back() override;  // the stored LEDs back, to the paint menu
    std::optional<CameraView> view() const override;

    void ConfirmationAskCustomization() override;

private:
    void ShowInstall();
    void Bought() override;  // the install sound instead of the paint
};

}  // namespace nl
