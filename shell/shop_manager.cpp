#include "shell/shop_manager.h"

#include <cstdint>

#include "engine/resources.h"
#include "engine/strings.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "shell/number_text.h"

namespace nl {

ShopManager& ShopManager::shared() {
    static ShopManager market;
    if (!market.loaded_) market.LoadOffers();
    return market;
}

void ShopManager::LoadOffers() {
    loaded_ = true;
    offers.clear();
    const Template* t = Resources::TryLoad("Freeroam/MarketOffers");
    if (!t) return;
    try {
        for (const auto& o : t->data.at("offers")) {
            Offer offer{o.at("requiredDiamond").get<int>(), o.at("cashToBuy").get<int>()};
            if (offer.requiredDiamond > 0 && offer.cashToBuy > 0) offers.push_back(offer);
        }
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(t->path + ": broken market offers: " + e.what());
    }
}

ShopManager::Ask ShopManager::AskConfirmation(int offer) {
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return Ask::NoSuchOffer;
    requiredDiamond = offers[offer].requiredDiamond;
    cashToBuy = offers[offer].cashToBuy;
    currentDiamond = Prefs::GetInt("Diamond");
    return currentDiamond < requiredDiamond ? Ask::NotEnoughDiamonds : Ask::Confirm;
}

std::vector<std::pair<std::string, std::string>> ShopManager::ConfirmationValues() const {
    return {{"cash", WholeNumberText(cashToBuy)}, {"diamonds", WholeNumberText(requiredDiamond)}};
}

std::string ShopManager::ConfirmationText() const {
    return Strings::Format(kConfirmationText, ConfirmationValues());
}

bool ShopManager::Confirm() {
    if (requiredDiamond <= 0) return false;
    const bool made = Prefs::Transaction([this] {
        // The wallet is read again here: the diamonds must still be there, and the cash must not wrap.
        currentCash = Prefs::GetInt("Cash");
        currentDiamond = Prefs::GetInt("Diamond");
        if (currentDiamond < requiredDiamond) return false;
        wallet::Add("Cash", cashToBuy);
        wallet::Add("Diamond", -int64_t{requiredDiamond});
        return true;
    });
    requiredDiamond = cashToBuy = 0;  // one exchange per question
    return made;
}

}  // namespace nl
