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
#include "world/menu_controller.h"
#include "world/pause/freeze_frame.h"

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
    mc_.widgets.SetText("marketCashLabel", FormatN0(Prefs::GetInt("Cash")));
    mc_.widgets.SetText("marketDiamondLabel", FormatN0(Prefs::GetInt("Diamond")));
}

void WorldMarket::OpenMarket() {
    open = true;
    mc_.widgets.SetShown("marketParent", true);
    mc_.widgets.SetShown("pauseParent", false);
    mc_.widgets.SetShown("gamePlayParent", false);
    Time::timeScale = 0;
    if (mc_.carController) mc_.carController->SetEnabled(false);
    // Opened from the road, the world stops behind the still picture as it does under the pause screen.
    if (!mc_.paused && !mc_.freezeFrame->running() && !mc_.freezeFrame->frozen()) mc_.freezeFrame->Start(5);
    SetWalletValues();
}

void WorldMarket::CloseMarket() {
    open = false;
    mc_.widgets.SetShown("marketParent", false);
    if (mc_.hud) mc_.hud->UpdateTopBar();
    if (!mc_.paused && !mc_.eventMenu) mc_.freezeFrame->DisableBlur();
    if (!mc_.paused && !mc_.eventMenu) {
        mc_.widgets.SetShown("gamePlayParent", true);
        if (mc_.hud) mc_.hud->EnableCarSounds(true), mc_.hud->ResetCarInputs();
        Time::timeScale = 1;
        if (mc_.carController) mc_.carController->SetEnabled(true);
    }
    if (mc_.paused) {
        mc_.widgets.SetShown("topBarParent", true);
        mc_.widgets.SetShown("pauseParent", true);
        if (mc_.carController) mc_.carController->SetEnabled(false);
    }
    if (mc_.eventMenu) {
        mc_.widgets.SetShown("topBarParent", true);
        mc_.widgets.SetShown("eventTriggerParent", true);
        if (mc_.carController) mc_.carController->SetEnabled(false);
    }
}

void WorldMarket::AskConfirmation(int offer) {
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return;
    requiredDiamond = offers[offer].requiredDiamond;
    cashToBuy = offers[offer].cashToBuy;
    currentDiamond = Prefs::GetInt("Diamond");
    if (currentDiamond < requiredDiamond) {
        mc_.widgets.SetText("NotEnoughText", "Not enough diamonds!");
        mc_.widgets.FadeIn("notEnoughDiamondParent");
    } else {
        mc_.widgets.SetText("confirmationLabel", "Are you sure you wish to get " + FormatN0(cashToBuy) +
                                                     " Cash in exchange for " + FormatN0(requiredDiamond) + " Diamonds?");
        mc_.widgets.FadeIn("confirmationParent");
    }
    SetActiveAllButtons(false);
}

void WorldMarket::Confirm() {
    mc_.widgets.SetShown("confirmationParent", false);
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
        mc_.widgets.FadeIn("transactionCompletedParent");
    } else {
        if (enough) {
            // Said on the market's own pop-up (the world's message panel is under it); its OK closes it.
            LogError("market: " + std::to_string(requiredDiamond) + " diamonds for " + std::to_string(cashToBuy) +
                     " cash: the trade could not be saved; nothing was exchanged");
            mc_.widgets.SetText("NotEnoughText", "Not saved: nothing was exchanged.");
            mc_.widgets.FadeIn("notEnoughDiamondParent");
            SetWalletValues();
            return;
        }
        SetActiveAllButtons(true);
    }
    SetWalletValues();
}

void WorldMarket::CloseNotEnoughDiamonds() {
    SetActiveAllButtons(true);
    mc_.widgets.SetShown("notEnoughDiamondParent", false);
}
void WorldMarket::CloseConfirmation() {
    SetActiveAllButtons(true);
    mc_.widgets.SetShown("confirmationParent", false);
}
void WorldMarket::ContinueButton() {
    mc_.widgets.SetShown("transactionCompletedParent", false);
    SetActiveAllButtons(true);
}
void WorldMarket::SetActiveAllButtons(bool enabled) {
    for (size_t i = 0; i < offers.size(); ++i) mc_.widgets.SetEnabled("Offer" + std::to_string(i), enabled);
    mc_.widgets.SetEnabled("CloseMarketButton", enabled);
}

void WorldMarket::ShopTrigger(const std::string& shopName, bool inside) {
    if (!inside) {
        mc_.widgets.SetShown("shopEnterParent", false);
        return;
    }
    // Both shops live in the garage scene; the world reaches it only through the scene flow.
    shopToOpen = "MainGarage";
    mc_.widgets.FadeIn("shopEnterParent");
    if (shopName == "TuningShop") {
        mc_.widgets.SetText("shopEnterTitle", "TUNING SHOP");
        mc_.widgets.SetText("shopEnterDescriptionLabel", "Enter to install better car parts.");
    } else if (shopName == "CarShop") {
        mc_.widgets.SetText("shopEnterTitle", "CAR SHOP");
        mc_.widgets.SetText("shopEnterDescriptionLabel", "Enter to buy a new car.");
    }
}

void WorldMarket::EnterShop() {
    if (shopToOpen.empty()) return;
    if (mc_.hud) mc_.hud->SaveCurrentValues();
    SceneLoaderManager::OpenThroughLoader(shopToOpen);
}

}  // namespace nl
