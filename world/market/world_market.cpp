#include "world/market/world_market.h"

#include "car/vehicle_controller.h"
#include "engine/config_file.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "shell/scene_loader.h"
#include "world/hud/driving_hud.h"
#include "world/pause/freeze_frame.h"
#include "world/world_state.h"

namespace nl {

void WorldMarket::LoadOffers() {
    offers.clear();
    if (const Template* t = Resources::TryLoad("Freeroam/MarketOffers"))
        offers = ReadOffers(t->data, Resources::ContentRoot() + "/" + t->path + ".json");
}

std::vector<WorldMarket::Offer> WorldMarket::ReadOffers(const nlohmann::json& data, const std::string& file) {
    if (!data.is_object()) throw ContentError(file + ": must be a JSON object with \"offers\"");
    // Checked readers: 2.5 is no count of diamonds, and 1e30 is no int.
    std::vector<Offer> out;
    for (const ComponentData& o : ConfigEntries(ComponentData(data, file, nullptr), "offers")) {
        Offer offer;
        o.Require("requiredDiamond", offer.requiredDiamond);
        o.Require("cashToBuy", offer.cashToBuy);
        if (offer.requiredDiamond > 0 && offer.cashToBuy > 0) out.push_back(offer);
    }
    return out;
}

void WorldMarket::SetWalletValues() {
    world_.widgets.SetText("marketCashLabel", FormatN0(Prefs::GetInt("Cash")));
    world_.widgets.SetText("marketDiamondLabel", FormatN0(Prefs::GetInt("Diamond")));
}

void WorldMarket::OpenMarket() {
    open = true;
    world_.widgets.SetShown("marketParent", true);
    world_.widgets.SetShown("pauseParent", false);
    world_.widgets.SetShown("gamePlayParent", false);
    Time::timeScale = 0;
    if (world_.carController) world_.carController->SetEnabled(false);
    // Opened from the road, the world stops behind the still picture as it does under the pause screen.
    if (!world_.paused && !freezeFrame_.running() && !freezeFrame_.frozen()) freezeFrame_.Start(5);
    SetWalletValues();
}

void WorldMarket::CloseMarket() {
    open = false;
    world_.widgets.SetShown("marketParent", false);
    hud_.UpdateTopBar();
    if (!world_.paused && !world_.eventMenu) freezeFrame_.DisableBlur();
    if (!world_.paused && !world_.eventMenu) {
        world_.widgets.SetShown("gamePlayParent", true);
        hud_.EnableCarSounds(true), hud_.ResetCarInputs();
        Time::timeScale = 1;
        if (world_.carController) world_.carController->SetEnabled(true);
    }
    if (world_.paused) {
        world_.widgets.SetShown("topBarParent", true);
        world_.widgets.SetShown("pauseParent", true);
        if (world_.carController) world_.carController->SetEnabled(false);
    }
    if (world_.eventMenu) {
        world_.widgets.SetShown("topBarParent", true);
        world_.widgets.SetShown("eventTriggerParent", true);
        if (world_.carController) world_.carController->SetEnabled(false);
    }
}

void WorldMarket::AskConfirmation(int offer) {
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return;
    requiredDiamond = offers[offer].requiredDiamond;
    cashToBuy = offers[offer].cashToBuy;
    currentDiamond = Prefs::GetInt("Diamond");
    if (currentDiamond < requiredDiamond) {
        world_.widgets.SetText("NotEnoughText", "Not enough diamonds!");
        world_.widgets.FadeIn("notEnoughDiamondParent");
    } else {
        world_.widgets.SetText("confirmationLabel", "Are you sure you wish to get " + FormatN0(cashToBuy) +
                                                        " Cash in exchange for " + FormatN0(requiredDiamond) +
                                                        " Diamonds?");
        world_.widgets.FadeIn("confirmationParent");
    }
    SetActiveAllButtons(false);
}

void WorldMarket::Confirm() {
    world_.widgets.SetShown("confirmationParent", false);
    // The wallet is read again inside the trade: the diamonds must still be there (nothing goes below
    // zero), and the cash and the diamonds change together or not at all.
    bool enough = false;
    const bool kept = Prefs::Transaction([&] {
        currentCash = Prefs::GetInt("Cash");
        currentDiamond = Prefs::GetInt("Diamond");
        enough = requiredDiamond > 0 && currentDiamond >= requiredDiamond;
        if (!enough) return false;
        wallet::Add("Cash", cashToBuy);
        wallet::Add("Diamond", -int64_t{requiredDiamond});
        return true;
    });
    if (kept) {
        world_.widgets.FadeIn("transactionCompletedParent");
    } else {
        if (enough) {
            // Said on the market's own pop-up (the world's message panel is under it); its OK closes it.
            LogError("market: " + std::to_string(requiredDiamond) + " diamonds for " + std::to_string(cashToBuy) +
                     " cash: the trade could not be saved; nothing was exchanged");
            world_.widgets.SetText("NotEnoughText", "Not saved: nothing was exchanged.");
            world_.widgets.FadeIn("notEnoughDiamondParent");
            SetWalletValues();
            return;
        }
        SetActiveAllButtons(true);
    }
    SetWalletValues();
}

void WorldMarket::CloseNotEnoughDiamonds() {
    SetActiveAllButtons(true);
    world_.widgets.SetShown("notEnoughDiamondParent", false);
}
void WorldMarket::CloseConfirmation() {
    SetActiveAllButtons(true);
    world_.widgets.SetShown("confirmationParent", false);
}
void WorldMarket::ContinueButton() {
    world_.widgets.SetShown("transactionCompletedParent", false);
    SetActiveAllButtons(true);
}
void WorldMarket::SetActiveAllButtons(bool enabled) {
    for (size_t i = 0; i < offers.size(); ++i)
        world_.widgets.SetEnabled("Offer" + std::to_string(i), enabled);
    world_.widgets.SetEnabled("CloseMarketButton", enabled);
}

void WorldMarket::ShopTrigger(const std::string& shopName, bool inside) {
    if (!inside) {
        world_.widgets.SetShown("shopEnterParent", false);
        return;
    }
    // Both shops live in the garage scene; the world reaches it only through the scene flow.
    shopToOpen = "MainGarage";
    world_.widgets.FadeIn("shopEnterParent");
    if (shopName == "TuningShop") {
        world_.widgets.SetText("shopEnterTitle", "TUNING SHOP");
        world_.widgets.SetText("shopEnterDescriptionLabel", "Enter to install better car parts.");
    } else if (shopName == "CarShop") {
        world_.widgets.SetText("shopEnterTitle", "CAR SHOP");
        world_.widgets.SetText("shopEnterDescriptionLabel", "Enter to buy a new car.");
    }
}

void WorldMarket::EnterShop() {
    if (shopToOpen.empty()) return;
    hud_.SaveCurrentValues();
    SceneLoaderManager::OpenThroughLoader(shopToOpen);
}

}  // namespace nl
