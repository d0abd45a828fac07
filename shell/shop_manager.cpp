/*
 * Sells cash for diamonds in two steps, through one shared instance that reads its offers on first
 * use. Asking about an offer copies its price and yield into members, the question's text is built
 * from those, and confirming exchanges exactly those amounts. An offer must therefore be asked
 * about before each confirmation.
 */
#include "shell/shop_manager.h"

#include <cstdint>

#include "engine/config_file.h"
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
    // Set before reading, so absent content leaves an empty list and is not looked up again on
    // each access.
    loaded_ = true;
    offers.clear();
    if (const Template* t = Resources::TryLoad("Freeroam/MarketOffers"))
        offers = ReadOffers(t->data, Resources::ContentRoot() + "/" + t->path + ".json");
}

std::vector<ShopManager::Offer> ShopManager::ReadOffers(const nlohmann::json& data, const std::string& file) {
    if (!data.is_object()) throw ContentError(file + ": must be a JSON object with \"offers\"");
    // Checked readers: 2.5 is no count of diamonds, and 1e30 is no int.
    std::vector<Offer> out;
    for (const ComponentData& o : ConfigEntries(ComponentData(data, file, nullptr), "offers")) {
        Offer offer;
        o.Require("requiredDiamond", offer.requiredDiamond);
        o.Require("cashToBuy", offer.cashToBuy);
        // Entries without a positive price and yield are dropped, so offer indices count only the
        // kept ones: if the second of three is dropped, the third becomes offer 1.
        if (offer.requiredDiamond > 0 && offer.cashToBuy > 0) out.push_back(offer);
    }
    return out;
}

ShopManager::Ask ShopManager::AskConfirmation(int offer) {
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return Ask::NoSuchOffer;
    // The amounts are stored even when the diamonds fall short, so the question's values are
    // filled in either way.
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
    // A zero price means nothing has been asked since the last exchange.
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
    // Cleared after a refusal too, so a repeated confirmation returns false until an offer is
    // asked about again.
    requiredDiamond = cashToBuy = 0;  // one exchange per question
    return made;
}

}  // namespace nl
