#pragma once
// The window-tint shop: the glass colour and how dark it is (the tint slider), starting from the
// car's stored window colour and previewed on every window; applying charges through the purchase
// flow and stores the colour. The back step puts the stored glass back.
#include <array>
#include <string>

#include "engine/math.h"
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;
class UiSlider;

class TintMenu : public Menu {
public:
    explicit TintMenu(MainGarageManager& mg) : Menu(mg, "Visual", "定制") {}

    static const std::array<Color, 6> kTints;
    Color color;             // the glass colour being shown (its alpha is transparency)
    float transparency = 0;  // alpha of the glass: the tint slider / 1.1
    bool changed = false;    // the shown glass differs from the stored one
    std::string currentCustomizationName = "WINDOW TINT";
    int currentCustomizationPrice = 0;
    UiSlider* tintSlider = nullptr;
    UiLabel* transparencyPercentage = nullptr;
    UiButton* installButton = nullptr;
    UiLabel* installTextLabel = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenWindowTint
    void Back() override;  // the stored glass back, to the paint menu
    std::optional<CameraView> view() const override;

    void SelectSwatch(int i);
    // The tint slider moved (0 to 1): transparency = value / 1.1, shown at once.
    void UpdateTransparencyValue(float sliderValue);
    void ConfirmationAskCustomization();
    // The car's stored window colour; the stock one (with a log line naming the key) when the stored
    // value is absent or not a colour.
    static Color StoredWindowColor(const std::string& carID, const Color& stock);
    // "% 55" for a slider at 0.55 (halves to even).
    static std::string PercentText(float sliderValue);

private:
    void Preview();
    void ShowInstall();
};

}  // namespace nl
