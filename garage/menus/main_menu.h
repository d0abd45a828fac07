#pragma once
// The first menu: the selected car on the turntable with the ways on: cars, drive, look around.
#include "garage/menus/menu.h"

namespace nl {

class UiLabel;

class MainMenu : public Menu {
public:
    explicit MainMenu(GarageContext& ctx) : Menu(ctx, "Garage", TextId("garage.title.garage")) {}
    SceneObject* mainButtonsParent = nullptr;
    UiLabel* carNameLabel = nullptr;
    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;
    // Back on the first menu asks whether to leave the game.
    void Back() override;
    bool hasBack() const override { return false; }
    std::optional<CameraView> view() const override;
};

}  // namespace nl
