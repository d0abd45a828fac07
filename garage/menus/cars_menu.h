#pragma once
// The car menu: browse every car, see its price or its record, buy it for cash or diamonds, and select
// an owned one for the road.
#include <array>

#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;
class UiSprite;

class CarsMenu : public Menu {
public:
    explicit CarsMenu(GarageContext& ctx) : Menu(ctx, "Garage", TextId("garage.title.garage")) {}

    UiButton* rightArrowCars = nullptr;
    UiButton* leftArrowCars = nullptr;
    UiLabel* carTitleLabel = nullptr;
    UiLabel* levelLabel = nullptr;
    SceneObject* carLockedParent = nullptr;  // price and buy button of a car not owned
    SceneObject* cashPriceParent = nullptr;
    SceneObject* diamondPriceParent = nullptr;
    UiLabel* priceLabel = nullptr;
    UiLabel* diamondPriceLabel = nullptr;
    UiButton* buyButton = nullptr;
    SceneObject* carDashboardParent = nullptr;  // the record of an owned car
    UiLabel* totalDriveLabel = nullptr;
    UiLabel* topSpeedLabel = nullptr;
    UiLabel* bestJumpLabel = nullptr;
    SceneObject* customizationButtonsParent = nullptr;  // select and the ways into the car
    UiButton* selectCarButton = nullptr;
    UiButton* openMapsButton = nullptr;
    SceneObject* performanceBarsParent = nullptr;
    std::array<UiSprite*, 3> bars{};  // acceleration (torque), handling, off-road
    UiLabel* drivelineLabel = nullptr;
    SceneObject* purchasedCarParent = nullptr;  // the celebration
    UiLabel* purchasedCarLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;
    void Back() override;  // to the first menu
    std::optional<CameraView> view() const override;

    // Browsing by the arrows: +1 right, -1 left; nothing past either end.
    void Browse(int direction);
    void SetActiveArrows();
    // The panels of the shown car: owned or locked, price, record, bars.
    void UpdateShownCar();
    void UpdateCarValues();
    void UpdatePerformanceBars();
    void UpdateStatistics();
    void BuyCar();
    void ClosePurchased();
    // Makes the shown car the selected car, only when it is owned.
    void SelectCarButton();
};

}  // namespace nl
