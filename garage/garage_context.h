#pragma once
// What a garage menu is handed: the shared state, the showroom, the purchase flow, the message box,
// and the few steps only the controller can take because it knows every menu and the scene (switching
// menus, the title, covering the open panel, leaving). A menu sees these, never the controller.
#include <memory>
#include <string>

#include "garage/garage_state.h"

namespace nl {

class Menu;
class MessageBox;
class PurchaseFlow;
class SceneObject;
class Showroom;

class GarageRoutes {
public:
    virtual ~GarageRoutes() = default;

    // Closes whatever menu is open and opens m.
    virtual void SwitchTo(Menu& m) = 0;
    virtual void OpenFirstMenu() = 0;
    virtual void BackToCars() = 0;    // the car menu
    virtual void BackToVisual() = 0;  // the visual menu, where the finish editors and stance return
    // The menu whose state is this; nullptr for a state without its own menu.
    virtual Menu* MenuFor(const std::string& state) const = 0;
    virtual bool FirstMenuOpen() const = 0;
    // The first menu's back step: the question whether to leave the game.
    virtual void AskToLeaveGame() = 0;
    // The car menu's performance bars again, after an upgrade.
    virtual void ShowCarPerformance() = 0;
    // The title bar fades to the text of a text id.
    virtual void ShowTitle(const std::string& textId) = 0;
    // An overlay opens (true) or closes (false): the panel under it goes and comes back.
    virtual void CoverMenu(bool covered, SceneObject*& under) = 0;
    virtual void SetActiveAllButtons(bool active) = 0;
    // The 3D view behind an overlay: frozen into a blurred still, and live again.
    virtual void FreezeFrame() = 0;
    virtual void DisableBlur() = 0;
    virtual void LeaveFor(const std::string& sceneName) = 0;
    virtual void UpdateMainLabels() = 0;  // the wallet
    virtual void UpdateKMLabels() = 0;
    virtual void SetGraphicsQuality() = 0;
    virtual void PlayInstallClip(float volume) = 0;
    virtual void OpenMessage(const std::string& message) = 0;
    // False once the garage is gone: late callbacks (a rewarded video) check it.
    virtual std::shared_ptr<bool> aliveToken() const = 0;
    // A named operation of the garage, as a button or the input script calls it.
    virtual void Operate(const std::string& name, const std::string& arg = "") = 0;
};

struct GarageContext {
    GarageState& state;
    Showroom& showroom;
    PurchaseFlow& purchase;
    MessageBox& messages;
    GarageRoutes& routes;
};

}  // namespace nl
