#pragma once
// The market: diamonds exchanged for cash at the offers of "Freeroam/MarketOffers". One market serves
// the whole process, the garage's and the world's panel alike (ShopManager::shared()); each scene
// draws it with widgets of its own and asks it what to show.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/strings.h"

namespace nl {

class ShopManager {
public:
    struct Offer {
        int requiredDiamond = 0, cashToBuy = 0;
    };
    std::vector<Offer> offers;
    int currentCash = 0, currentDiamond = 0;  // the wallet at the last request
    int requiredDiamond = 0;                  // what the asked exchange costs
    int cashToBuy = 0;                        // and what it gives

    // The process's one market, its offers read on first use.
    static ShopManager& shared();

    // Reads the offers again; an offer that gives or costs nothing is left out. A broken file is a
    // content error naming it.
    void LoadOffers();
    // The offers of a market file's data (file names it in errors): offers that ask or give nothing are
    // left out; a count that is no whole number an int holds throws ContentError naming entry and field.
    static std::vector<Offer> ReadOffers(const nlohmann::json& data, const std::string& file);
    // The result of asking for offer i.
    enum class Ask { NoSuchOffer, NotEnoughDiamonds, Confirm };
    Ask AskConfirmation(int offer);
    // "Are you sure you wish to get 2,500 Cash in exchange for 5 Diamonds?"
    std::string ConfirmationText() const;
    // The confirmation's text id and what fills it, for a label that follows the language.
    static constexpr const char* kConfirmationText = TextId("shell.market.confirm");
    std::vector<std::pair<std::string, std::string>> ConfirmationValues() const;
    // The asked exchange, in one store transaction: cash up, diamonds down, or nothing when the
    // diamonds are no longer there. True when it was made.
    bool Confirm();

private:
    bool loaded_ = false;
};

}  // namespace nl
