#pragma once
// What every garage menu shares: its panel, the menu state it stands for, its title, the camera view
// it moves to, a fade when it opens, and the back step.
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/strings.h"
#include "garage/garage_context.h"

namespace nl {

class Scene;
class SceneObject;

// Where the camera rig goes when a menu opens: rotation and position of the orbit centre and the
// camera's own local position. All three are given, so a menu shows the car the same way whatever
// was open before it. Each move takes 1 s, ease in-out cubic, and the player's own orbit goes back.
struct CameraView {
    Vec3 centerRotation;
    Vec3 centerPosition;  // world
    Vec3 cameraLocal;
};

class Menu {
public:
    Menu(GarageContext& ctx, std::string state, std::string title)
        : ctx(ctx), state(std::move(state)), title(std::move(title)) {}
    virtual ~Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    GarageContext& ctx;
    const std::string state;  // the garage's currentMenu while this menu is open
    const std::string title;  // text id of the title bar; empty keeps the title as it is
    SceneObject* root = nullptr;

    // Makes the menu's widgets under parent; hidden until opened.
    virtual void Build(Scene& s, SceneObject* parent) = 0;
    // Shows the panel with a fade, sets the state and the title, moves the camera.
    virtual void Open();
    // Hides the panel.
    virtual void Close();
    // The back step while this menu is open; by default back to the car menu.
    virtual void Back();
    // One step up to the menu of a state (the one this menu was opened from); the car menu when that
    // state has no menu of its own.
    void StepUpTo(const std::string& state);
    // The camera view of this menu, if it moves the camera.
    virtual std::optional<CameraView> view() const { return std::nullopt; }
    // Whether the back button shows while this menu is open.
    virtual bool hasBack() const { return true; }
    bool isOpen() const;

    // The standard camera move.
    static void MoveCamera(GarageState& rig, const CameraView& v);
    // Fades a panel in from alpha 0 (unscaled time, so also while paused).
    static void FadeIn(SceneObject* panel, float seconds = 0.25f);
};

}  // namespace nl
