/*
 * Runs the panel that trades diamonds for cash during a drive, and the prompt that leads from a
 * shop entrance to the garage scene. Offers and the pending trade live in the shared ShopManager,
 * while the code here turns its answers into widgets. A trade goes from AskConfirmation, which
 * picks an offer and locks the panel's buttons, through Confirm, and closing the last pop-up
 * unlocks them. Opening stops time; closing resumes the drive or returns to the screen underneath,
 * as world_.paused and world_.eventMenu tell.
 */
#include "world/market/world_market.h"

#include "car/vehicle_controller.h"
#include "engine/log.h"
#include "engine/time.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"
#include "shell/shop_manager.h"
#include "world/hud/driving_hud.h"
#include "world/pause/freeze_frame.h"
#include "world/world_state.h"

namespace nl {

// The world's panel on the process's one market: a world opening reads the offers again.
void WorldMarket::LoadOffers() { ShopManager::shared().LoadOffers(); }

// The labels are copies of the stored balances, so this has to run again after a trade while the
// panel is up.
void WorldMarket::SetWalletValues() {
    world_.widgets.SetText("marketCashLabel", FormatN0(Prefs::GetInt("Cash")));
    world_.widgets.SetText("marketDiamondLabel", FormatN0(Prefs::GetInt("Diamond")));
}

// Hides the pause screen and the driving HUD without noting which was up; CloseMarket works that
// out again from the world's flags.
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

// With neither flag set the drive resumes. With paused or eventMenu set, time stays at the 0
// OpenMarket gave it, the car stays disabled and that screen returns; with both set, both screens
// are shown.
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

// An unknown offer returns before the buttons are locked, so the panel stays usable.
void WorldMarket::AskConfirmation(int offer) {
    ShopManager& market = ShopManager::shared();
    const ShopManager::Ask ask = market.AskConfirmation(offer);
    if (ask == ShopManager::Ask::NoSuchOffer) return;
    if (ask == ShopManager::Ask::NotEnoughDiamonds) {
        world_.widgets.SetText("NotEnoughText", "Not enough diamonds!");
        world_.widgets.FadeIn("notEnoughDiamondParent");
    } else {
        world_.widgets.SetText("confirmationLabel", market.ConfirmationText());
        world_.widgets.FadeIn("confirmationParent");
    }
    // Both pop-ups get here: no other offer can be picked and the market can't be closed until the
    // pop-up is answered.
    SetActiveAllButtons(false);
}

void WorldMarket::Confirm() {
    world_.widgets.SetShown("confirmationParent", false);
    ShopManager& market = ShopManager::shared();
    // Copied before the trade runs, so the test and the log line below don't depend on what
    // Confirm leaves in these fields.
    const int diamonds = market.requiredDiamond, cash = market.cashToBuy;
    if (market.Confirm()) {
        // The buttons stay locked under this pop-up; ContinueButton unlocks them.
        world_.widgets.FadeIn("transactionCompletedParent");
    } else if (diamonds > 0 && Prefs::GetInt("Diamond") >= diamonds) {
        // Diamonds enough and still no trade: the profile refused it (nothing of it was kept). Said on
        // the market's own pop-up (the world's message panel is under it); its OK closes it.
        LogError("market: " + std::to_string(diamonds) + " diamonds for " + std::to_string(cash) +
                 " cash: the trade could not be saved; nothing was exchanged");
        world_.widgets.SetText("NotEnoughText", "Not saved: nothing was exchanged.");
        world_.widgets.FadeIn("notEnoughDiamondParent");
    } else {
        // No pop-up follows here, so the buttons come back at once. This is the case of a balance
        // below the price, say 30 diamonds for an offer of 50, or of no price at all.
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
    // Widget names follow the offer index: three offers switch Offer0, Offer1 and Offer2. With no
    // offers loaded the close button is still switched.
    for (size_t i = 0; i < ShopManager::shared().offers.size(); ++i)
        world_.widgets.SetEnabled("Offer" + std::to_string(i), enabled);
    world_.widgets.SetEnabled("CloseMarketButton", enabled);
}

// The shop's name chooses only the wording, as the destination is the same; a name other than
// these two leaves the labels as they were.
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

// Does nothing until an entrance has set shopToOpen. The values are saved before the loader is
// asked to change scenes.
void WorldMarket::EnterShop() {
    if (shopToOpen.empty()) return;
    hud_.SaveCurrentValues();
    SceneLoaderManager::OpenThroughLoader(shopToOpen);
}

}  // namespace nl
