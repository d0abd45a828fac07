#pragma once
// The look-around view: the menus step aside and the camera comes close; drag or the arrow keys turn
// the view round the car. The back step (or its button) brings the first menu back.
#include "garage/menus/menu.h"

namespace nl {

class LookMenu : public Menu {
public:
    explicit LookMenu(GarageContext& ctx) : Menu(ctx, "LookCar", "") {}
    float orbitSpeed = 90;  // degrees per second on the arrow keys
    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // LookButton
    void Back() override;  // to the first menu, main buttons restored
    std::optional<CameraView> view() const override;
    // Turns the player's orbit pivot by degrees.
    void Orbit(float degrees);
};

}  // namespace nl
