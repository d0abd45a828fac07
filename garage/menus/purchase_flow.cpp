/*
 * Sells in two steps. Offer tests the price, the currency and the balance, fills the dialog and
 * parks the purchase in pending_. ConfirmYes takes it out again and hands it to Charge, which
 * tests the balance a second time, then takes the money and stores the goods in one Prefs
 * transaction. BuyNo drops whatever is waiting. Build has to run before Offer, which writes
 * straight to the widgets.
 */
#include "garage/menus/purchase_flow.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/menu.h"
#include "garage/menus/message_box.h"
#include "profile/prefs.h"
#include "profile/wallet.h"
#include "shell/number_text.h"

namespace nl {

using namespace garage_ui;

void PurchaseFlow::Build(Scene& s, SceneObject* parent) {
    buyConfirmationParent = Panel(s, "BuyConfirmation", parent);
    Box(s, "Shade", buyConfirmationParent, {{0.5f, 0.5f}, {}, {4000, 4000}}, {0, 0, 0, 0.55f}, 20);
    SceneObject* box = Box(s, "BuyConfirmationPivot", buyConfirmationParent, {{0.5f, 0.5f}, {}, {560, 300}},
                           {0.06f, 0.08f, 0.13f, 0.97f}, 21)
                           ->gameObject;
    titleLabel = Text(s, "Title", box, TextOf{"garage.buy.title"}, 40, {{0.5f, 1}, {0, -45}, {520, 56}},
                      kAccent, 0, 22);
    cashPriceConfirmationParent = Panel(s, "CashPart", box);
    buyPriceLabel =
        Text(s, "BuyPriceLabel", cashPriceConfirmationParent, "", 34, {{0.5f, 0.5f}, {0, 30}, {520, 44}});
    buyBankLabel = Text(s, "BuyBankLabel", cashPriceConfirmationParent, "", 26,
                        {{0.5f, 0.5f}, {0, -12}, {520, 36}}, kDim);
    diamondPriceConfirmationParent = Panel(s, "DiamondPart", box);
    diamondConfirmPriceLabel = Text(s, "DiamondConfirmPriceLabel", diamondPriceConfirmationParent, "", 34,
                                    {{0.5f, 0.5f}, {0, 30}, {520, 44}});
    diamondConfirmBankLabel = Text(s, "DiamondConfirmBankLabel", diamondPriceConfirmationParent, "", 26,
                                   {{0.5f, 0.5f}, {0, -12}, {520, 36}}, kDim);
    // These four labels were made without a depth of their own; 22 puts them in front of the box
    // at 21, level with the title and the buttons.
    for (UiLabel* l : {buyPriceLabel, buyBankLabel, diamondConfirmPriceLabel, diamondConfirmBankLabel})
        l->depth = 22;
    Button(
        s, "BuyYes", box, TextOf{"garage.yes"}, {{0.5f, 0}, {-130, 55}, {220, 64}}, [this] { ConfirmYes(); },
        kAccent, 28, 22);
    Button(
        s, "BuyNo", box, TextOf{"garage.no"}, {{0.5f, 0}, {130, 55}, {220, 64}}, [this] { BuyNo(); }, kButton,
        28, 22);
    buyConfirmationParent->SetActive(false);
}

bool PurchaseFlow::open() const { return buyConfirmationParent && buyConfirmationParent->activeSelf(); }

std::string PurchaseFlow::NotEnoughText(const std::string& currency, int price, int balance) {
    return Strings::Format(
        currency == "Diamond" ? TextId("garage.buy.notEnoughDiamonds") : TextId("garage.buy.notEnoughCash"),
        {{"price", WholeNumberText(price)}, {"balance", WholeNumberText(balance)}});
}

// A refusal goes through BuyNo, so an earlier offer that is still waiting is dropped too and
// cannot be confirmed by mistake. A balance equal to the price is enough: with 25,000 in the bank
// a price of 25,000 opens the dialog, while 1,000 gives the not-enough message.
bool PurchaseFlow::Offer(Purchase p) {
    if (p.price < 0) {
        LogError("garage: " + p.what + " has a price below 0 (" + std::to_string(p.price) +
                 "); not for sale");
        BuyNo();
        return false;
    }
    if (p.currency != "Cash" && p.currency != "Diamond") {
        LogError("garage: " + p.what + " is priced in \"" + p.currency +
                 "\", which is no currency; not for sale");
        BuyNo();
        return false;
    }
    const int balance = Prefs::GetInt(p.currency);
    if (balance < p.price) {
        // The same as the "no" button: nothing is charged, the dialog is closed.
        BuyNo();
        routes.OpenMessage(NotEnoughText(p.currency, p.price, balance));
        return false;
    }
    const bool diamonds = p.currency == "Diamond";
    if (diamonds) {
        ShowTextOf(diamondConfirmPriceLabel, TextId("garage.buy.diamonds"),
                   {{"price", WholeNumberText(p.price)}});
        ShowTextOf(diamondConfirmBankLabel, TextId("garage.buy.diamondBank"),
                   {{"balance", WholeNumberText(balance)}});
    } else {
        buyPriceLabel->text = "$ " + WholeNumberText(p.price);
        ShowTextOf(buyBankLabel, TextId("garage.buy.cashBank"), {{"balance", WholeNumberText(balance)}});
    }
    diamondPriceConfirmationParent->SetActive(diamonds);
    cashPriceConfirmationParent->SetActive(!diamonds);
    pending_ = std::move(p);
    hasPending_ = true;
    buyConfirmationParent->SetActive(true);
    Menu::FadeIn(buyConfirmationParent);
    return true;
}

// The balance is read inside the transaction, so the test and the withdrawal work on the same
// value. A short balance leaves the body before anything is written. The result needs both flags:
// the funds sufficed and the transaction was kept. With an empty store the money is simply taken.
bool PurchaseFlow::Charge(const std::string& currency, int price, const std::function<void()>& store) {
    if (price < 0) return false;
    bool enough = false;
    const bool kept = Prefs::Transaction([&] {
        const int balance = Prefs::GetInt(currency);
        enough = balance >= price;
        if (!enough) return false;
        wallet::Add(currency, -int64_t{price});
        if (store) store();
        return true;
    });
    return enough && kept;
}

bool PurchaseFlow::ConfirmYes() {
    if (!hasPending_) {
        LogError("garage: nothing is waiting for a confirmation");
        return false;
    }
    // The offer leaves the members before anything runs: a second yes finds nothing waiting, and a
    // done that calls BuyNo or makes a new offer cannot disturb the purchase held in p.
    Purchase p = std::move(pending_);
    hasPending_ = false;
    if (buyConfirmationParent) buyConfirmationParent->SetActive(false);
    // Read before the charge to tell two failures apart: below the price the player gets a
    // message, otherwise the log says the store failed.
    const int balance = Prefs::GetInt(p.currency);
    if (!Charge(p.currency, p.price, p.store)) {
        if (balance < p.price)
            routes.OpenMessage(NotEnoughText(p.currency, p.price, balance));
        else
            LogError("garage: " + p.what + " could not be stored; nothing was charged");
        routes.UpdateMainLabels();
        return false;
    }
    Log("garage: bought " + p.what + " for " + std::to_string(p.price) + " " + p.currency);
    if (p.done) p.done();
    routes.UpdateMainLabels();
    return true;
}

// Can be called with no offer waiting, and before Build, while the dialog pointer is still null.
void PurchaseFlow::BuyNo() {
    hasPending_ = false;
    if (buyConfirmationParent) buyConfirmationParent->SetActive(false);
}

}  // namespace nl
