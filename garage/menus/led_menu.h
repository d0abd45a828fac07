#pragma once
// The LED shop: the glow under the car in a colour picked with the colour setter, shown while choosing;
// fitting charges through the purchase flow, switches the car's LEDs on in that colour and steps back
// to the visual menu. The back step shows the car's stored LEDs again (off when none were fitted).
#include <string>

#include "engine/math.h"
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;

class LedMenu : public Menu {
public:
    explicit LedMenu(MainGarageManager& mg) : Menu(mg, "Visual", "定制") {}

    bool chosen = false;  // a colour was picked since the editor opened
    std::string currentCustomizationName = "LEDS";
    int currentCustomizationPrice = 0;
    SceneObject* installedSprite = nullptr;  // the shown glow is the fitted one
    UiButton* installButton = nullptr;
    UiLabel* installTextLabel = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenLeds
    void Close() override;
    void Back() override;  // the stored LEDs back, to the paint menu
    std::optional<CameraView> view() const override;

    void ConfirmationAskCustomization();

private:
    void ShowInstall();
};

}  // namespace nl
