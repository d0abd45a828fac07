#pragma once
// The world's market panel over the process's one market (ShopManager::shared(): diamonds for cash at
// the offers of "Freeroam/MarketOffers", the garage's market too) and the shop entrances: driving into
// the car shop's or tuning shop's volume offers a button that takes the player to the garage.
#include <string>

namespace nl {

struct WorldState;
class DrivingHud;
class FreezeFrame;

class WorldMarket {
public:
    WorldMarket(WorldState& world, DrivingHud& hud, FreezeFrame& freezeFrame)
        : world_(world), hud_(hud), freezeFrame_(freezeFrame) {}

    bool open = false;
    std::string shopToOpen;

    void LoadOffers();
    void OpenMarket();
    void CloseMarket();
    void SetWalletValues();
    // Picks offer i and asks: too few diamonds shows that pop-up, else the confirmation.
    void AskConfirmation(int offer);
    void Confirm();
    void CloseNotEnoughDiamonds();
    void CloseConfirmation();
    void ContinueButton();
    void SetActiveAllButtons(bool enabled);
    void ShopTrigger(const std::string& shopName, bool stayingInside);
    void EnterShop();

private:
    WorldState& world_;
    DrivingHud& hud_;
    FreezeFrame& freezeFrame_;
};

}  // namespace nl
