#pragma once
// The drive menu: the shown car becomes the selected one, and the player leaves for the world in free
// mode or with traffic, or opens the map carousel.
#include "garage/menus/menu.h"

namespace nl {

class DriveMenu : public Menu {
public:
    explicit DriveMenu(GarageContext& ctx) : Menu(ctx, "Drive", TextId("garage.title.drive")) {}
    SceneObject* driveModesPivot = nullptr;
    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;
    void Back() override;  // to the first menu
    std::optional<CameraView> view() const override;
    void FreeModeButton();
    void TrafficModeButton();
    // The world at once, in the mode of the last drive.
    void OpenMapsButton();
};

}  // namespace nl
