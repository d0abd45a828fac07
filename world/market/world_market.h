#pragma once
// The market (diamonds for cash, offers from "Freeroam/MarketOffers") and the shop entrances: driving
// into the car shop's or tuning shop's volume offers a button that takes the player to the garage.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace nl {

struct WorldState;
class DrivingHud;
class FreezeFrame;

class WorldMarket {
public:
    WorldMarket(WorldState& world, DrivingHud& hud, FreezeFrame& freezeFrame)
        : world_(world), hud_(hud), freezeFrame_(freezeFrame) {}

    struct Offer {
        int requiredDiamond = 0, cashToBuy = 0;
    };
    std::vector<Offer> offers;
    int currentCash = 0, currentDiamond = 0, requiredDiamond = 0, cashToBuy = 0;
    bool open = false;
    std::string shopToOpen;

    void LoadOffers();
    // The offers of a market file's data (file names it in errors): offers that ask or give nothing are
    // left out; a count that is no whole number an int holds throws ContentError naming entry and field.
    static std::vector<Offer> ReadOffers(const nlohmann::json& data, const std::string& file);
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
