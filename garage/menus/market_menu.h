#pragma once
// The market in the garage: the process's one market (shell/shop_manager.h) on a panel over the
// showroom, opened from the button under the wallet. Diamonds go for cash after a confirmation; too
// few diamonds says so; closing refreshes the wallet and brings the live view back.
#include <vector>

namespace nl {

struct GarageContext;
class Scene;
class SceneObject;
class UiButton;
class UiLabel;

class GarageMarket {
public:
    explicit GarageMarket(GarageContext& ctx) : ctx(ctx) {}
    GarageContext& ctx;

    SceneObject* marketParent = nullptr;  // the market's root
    UiButton* openMarketButton = nullptr;
    UiLabel* cashLabel = nullptr;
    UiLabel* diamondLabel = nullptr;
    std::vector<UiButton*> allButtons;  // the offers and the close button
    SceneObject* confirmationParent = nullptr;
    UiLabel* confirmationLabel = nullptr;
    SceneObject* notEnoughDiamondParent = nullptr;
    SceneObject* transactionCompletedParent = nullptr;

    void Build(Scene& s, SceneObject* parent, SceneObject* buttonParent);
    bool open() const;

    void OpenMarket();
    void CloseMarket();  // the close button in the garage: wallet labels, market hidden, live view
    void SetWalletValues();
    void AskConfirmation(int offer);
    void Confirm();
    void CloseNotEnoughDiamonds();
    void CloseConfirmation();
    void ContinueButton();
    void SetActiveAllButtons(bool enabled);
    // The back step while the market is open: the pop-up on top, else the market itself.
    void Back();

private:
    SceneObject* under_ = nullptr;  // the menu panel the market covers
    bool under_backShown_ = false;  // whether the back button showed under it
};

}  // namespace nl
