#pragma once
// Stance: wheel camber and ride height on two sliders, previewed on the car, bought as one change.
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;
class UiSlider;

class StanceMenu : public Menu {
public:
    explicit StanceMenu(GarageContext& ctx) : Menu(ctx, "Visual", TextId("garage.title.customise")) {}
    UiSlider* camberSlider = nullptr;
    UiSlider* heightSlider = nullptr;
    UiLabel* camberPercentage = nullptr;
    UiLabel* heightPercentage = nullptr;
    UiButton* installButton = nullptr;
    UiLabel* customizationCostLabel = nullptr;
    float camberMultiplier = 15;
    float camberValue = 0, heightValue = 0.02f;
    int currentCustomizationPrice = 0;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenTuningStance
    void Back() override;  // the stored stance back, to the car menu
    std::optional<CameraView> view() const override;

    // camber = slider x 15 (0 to 15), height = slider / 5 + 0.02 (0.02 to 0.22); the preview follows.
    void SetSliders(float camber01, float height01);
    static float CamberOf(float slider, float multiplier) { return slider * multiplier; }
    static float HeightOf(float slider) { return slider / 5 + 0.02f; }
    void ConfirmationAskCustomization();

private:
    void ShowValues();
};

}  // namespace nl
