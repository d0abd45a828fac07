#pragma once
// The window-tint shop: the glass colour (the colour setter's pickers) and how dark it is (the tint
// slider), starting from the car's stored window colour and previewed on every window; applying
// charges through the purchase flow, stores the colour and steps back to the visual menu. The back
// step puts the stored glass back.
#include <string>

#include "engine/math.h"
#include "garage/menus/finish_editor.h"

namespace nl {

class UiLabel;
class UiSlider;

class TintMenu : public FinishEditor {
public:
    explicit TintMenu(GarageContext& ctx) : FinishEditor(ctx, "Visual", TextId("garage.title.customise")) {
        currentCustomizationName = "WINDOW TINT";
    }

    bool changed = false;  // the shown glass differs from the stored one
    UiSlider* tintSlider = nullptr;
    UiLabel* transparencyPercentage = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenWindowTint
    void Back() override;  // the stored glass back, to the paint menu
    std::optional<CameraView> view() const override;

    // The tint slider moved (0 to 1): the setter's transparency = value / 1.1, shown at once.
    void UpdateTransparencyValue(float sliderValue);
    void ConfirmationAskCustomization() override;
    // The car's stored window colour; the stock one (with a log line naming the key) when the stored
    // value is absent or not a colour.
    static Color StoredWindowColor(const std::string& carID, const Color& stock);

private:
    void ShowInstall();
};

}  // namespace nl
