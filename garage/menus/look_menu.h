#pragma once
// The look-around view: the menus step aside and the camera comes close; drag or the arrow keys turn
// the view round the car. The back step (or its button) brings the first menu back.
#include "garage/menus/menu.h"

namespace nl {

class LookMenu : public Menu {
public:
    explicit LookMenu(MainGarageManager& mg) : Menu(mg, "LookCar", "") {}
    float orbitSpeed = 90;  // degrees per second on the arrow keys
    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;   // LookButton
    void Back() override;   // to the first menu, main buttons restored
    std::optional<CameraView> view() const override;
    // Turns the player's orbit pivot by degrees.
    void Orbit(float degrees);
};

// The parts menu's frame: opened from the car menu for an owned car; its back step returns to the car
// menu with the main buttons restored. The part lists themselves belong to the customisation menus.
class PartsMenu : public Menu {
public:
    explicit PartsMenu(MainGarageManager& mg) : Menu(mg, "Parts", "零件") {}
    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;
    std::optional<CameraView> view() const override;
};

}  // namespace nl
