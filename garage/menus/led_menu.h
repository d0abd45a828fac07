#pragma once
// The LED shop: the glow under the car in a colour of the player's choice, shown while choosing;
// fitting charges through the purchase flow and switches the car's LEDs on in that colour. The back
// step shows the car's stored LEDs again (off when none were fitted).
#include <array>
#include <string>

#include "engine/math.h"
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;

class LedMenu : public Menu {
public:
    explicit LedMenu(MainGarageManager& mg) : Menu(mg, "Visual", "定制") {}

    static const std::array<Color, 8> kLedColors;
    int swatch = -1;  // the chosen colour, -1 none yet
    std::string currentCustomizationName = "LEDS";
    int currentCustomizationPrice = 0;
    SceneObject* installedSprite = nullptr;  // the shown glow is the fitted one
    UiButton* installButton = nullptr;
    UiLabel* installTextLabel = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenLeds
    void Back() override;  // the stored LEDs back, to the paint menu
    std::optional<CameraView> view() const override;

    void SelectSwatch(int i);
    void ConfirmationAskCustomization();

private:
    void ShowInstall();
};

}  // namespace nl
