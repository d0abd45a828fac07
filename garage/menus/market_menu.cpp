/*
 * Trades diamonds for cash in a panel laid over the current menu. ShopManager holds the offers and
 * the pending trade; the code here draws them and leads the player from an offer to the yes/no
 * question or the notice of too few diamonds, and from a successful trade to the completed notice.
 * While one of these pop-ups is up, the buttons in allButtons are disabled, and the step that
 * dismisses it enables them again. OpenMarket records what it covers so that CloseMarket can bring
 * it back.
 */
#include "garage/menus/market_menu.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/menu.h"
#include "profile/prefs.h"
#include "shell/number_text.h"
#include "shell/shop_manager.h"

namespace nl {

using namespace garage_ui;

namespace {
// A pop-up over the market: a panel with its text and its buttons.
// text is an id; the confirmation's own text is set when it opens (nullptr).
SceneObject* Popup(Scene& s, const char* name, SceneObject* parent, const char* text, UiLabel** label) {
    // As wide as the market, so the trade's question fits on its line.
    SceneObject* p = Panel(s, name, parent, {{0.5f, 0.5f}, {0, 0}, {720, 220}});
    Box(s, "Back", p, {{0.5f, 0.5f}, {}, {720, 220}}, {0.04f, 0.05f, 0.09f, 0.98f}, 10);
    Box(s, "Edge", p, {{0.5f, 0.5f}, {0, 108}, {720, 4}}, kAccent, 11);
    UiLabel* l = Text(s, "Text", p, "", 24, {{0.5f, 0.5f}, {0, 40}, {680, 90}}, kText, 0, 12);
    if (text) ShowTextOf(l, text);
    // Only the confirmation asks for its label, since its text carries the amounts of the trade
    // and changes with each question.
    if (label) *label = l;
    p->SetActive(false);
    return p;
}
}  // namespace

void GarageMarket::Build(Scene& s, SceneObject* parent, SceneObject* buttonParent) {
    openMarketButton = Button(
        s, "OpenMarketButton", buttonParent, TextOf{"garage.market.title"}, {{0, 1}, {340, -40}, {180, 56}},
        [this] { OpenMarket(); }, kButton, 22);
    marketParent = Panel(s, "MarketParent", parent);
    Box(s, "Shade", marketParent, {{0.5f, 0.5f}, {}, {6000, 6000}}, {0, 0, 0, 0.45f}, 5);
    SceneObject* panel = Panel(s, "MarketPanel", marketParent, {{0.5f, 0.5f}, {0, -20}, {720, 470}});
    Box(s, "Back", panel, {{0.5f, 0.5f}, {}, {720, 470}}, kPanel, 6);
    Text(s, "MarketTitle", panel, TextOf{"garage.market.title"}, 34, {{0.5f, 0.5f}, {0, 195}, {600, 44}},
         kText, 0, 7);
    cashLabel = Text(s, "MarketCashLabel", panel, "", 26, {{0.5f, 0.5f}, {-150, 145}, {280, 36}},
                     {0.55f, 1, 0.6f, 1}, 0, 7);
    diamondLabel = Text(s, "MarketDiamondLabel", panel, "", 26, {{0.5f, 0.5f}, {150, 145}, {280, 36}},
                        {0.5f, 0.85f, 1, 1}, 0, 7);
    const ShopManager& market = ShopManager::shared();
    for (size_t i = 0; i < market.offers.size(); ++i) {
        const ShopManager::Offer& o = market.offers[i];
        // Rows lie at 80, 16, -48 and -112, with 10 units between them. A fifth, at -176, would
        // run into the close button, whose top edge is at -168.
        const float y = 80 - static_cast<float>(i) * 64;
        // Offers and the close button go into allButtons; the pop-ups' own buttons stay out of it,
        // or disabling the list would leave a pop-up that cannot be answered.
        allButtons.push_back(Button(
            s, "Offer" + std::to_string(i), panel,
            "♦ " + WholeNumberText(o.requiredDiamond) + "   →   $ " + WholeNumberText(o.cashToBuy),
            {{0.5f, 0.5f}, {0, y}, {460, 54}}, [this, i] { AskConfirmation(static_cast<int>(i)); }, kButton,
            24, 7));
    }
    allButtons.push_back(Button(
        s, "CloseMarketButton", panel, TextOf{"garage.market.close"}, {{0.5f, 0.5f}, {0, -195}, {220, 54}},
        [this] { CloseMarket(); }, kInactive, 22, 7));

    confirmationParent = Popup(s, "ConfirmationParent", marketParent, nullptr, &confirmationLabel);
    Button(
        s, "MarketYes", confirmationParent, TextOf{"garage.yes"}, {{0.5f, 0.5f}, {-110, -55}, {180, 56}},
        [this] { Confirm(); }, kAccent, 24, 12);
    Button(
        s, "MarketNo", confirmationParent, TextOf{"garage.no"}, {{0.5f, 0.5f}, {110, -55}, {180, 56}},
        [this] { CloseConfirmation(); }, kInactive, 24, 12);
    notEnoughDiamondParent =
        Popup(s, "NotEnoughDiamondParent", marketParent, TextId("garage.market.notEnough"), nullptr);
    Button(
        s, "NotEnoughDiamondOk", notEnoughDiamondParent, TextOf{"garage.ok"},
        {{0.5f, 0.5f}, {0, -55}, {180, 56}}, [this] { CloseNotEnoughDiamonds(); }, kButton, 24, 12);
    transactionCompletedParent =
        Popup(s, "TransactionCompletedParent", marketParent, TextId("garage.market.completed"), nullptr);
    Button(
        s, "MarketContinue", transactionCompletedParent, TextOf{"garage.market.continue"},
        {{0.5f, 0.5f}, {0, -55}, {200, 56}}, [this] { ContinueButton(); }, kAccent, 24, 12);
    marketParent->SetActive(false);
}

// False as well before Build has made the panel.
bool GarageMarket::open() const { return marketParent && marketParent->activeSelf(); }

void GarageMarket::SetWalletValues() {
    cashLabel->text = "$ " + WholeNumberText(Prefs::GetInt("Cash"));
    diamondLabel->text = "♦ " + WholeNumberText(Prefs::GetInt("Diamond"));
}

void GarageMarket::OpenMarket() {
    // A second opening would record the already hidden back button and cover the menu again,
    // losing what CloseMarket has to restore.
    if (open()) return;
    // The menu under it goes while the market shows, over a blurred still of the showroom.
    ctx.routes.CoverMenu(true, under_);
    if (ctx.state.topLeftButtonsParent) ctx.state.topLeftButtonsParent->SetActive(false);
    // Has to be read before the next line hides the button; a menu without a back button then does
    // not gain one when the market closes.
    under_backShown_ = ctx.state.backButtonObject && ctx.state.backButtonObject->activeSelf();
    if (ctx.state.backButtonObject) ctx.state.backButtonObject->SetActive(false);
    marketParent->SetActive(true);
    Menu::FadeIn(marketParent);
    SetActiveAllButtons(true);
    SetWalletValues();
    ctx.routes.FreezeFrame();
}

void GarageMarket::CloseMarket() {
    if (!open()) return;
    ctx.routes.UpdateMainLabels();
    // Each pop-up is switched off by itself, because hiding marketParent alone would leave its own
    // flag set and it would show again at the next opening.
    for (SceneObject* p : {confirmationParent, notEnoughDiamondParent, transactionCompletedParent})
        p->SetActive(false);
    marketParent->SetActive(false);
    ctx.routes.DisableBlur();
    ctx.routes.CoverMenu(false, under_);
    if (ctx.state.topLeftButtonsParent) ctx.state.topLeftButtonsParent->SetActive(true);
    if (ctx.state.backButtonObject) ctx.state.backButtonObject->SetActive(under_backShown_);
}

void GarageMarket::AskConfirmation(int offer) {
    ShopManager& market = ShopManager::shared();
    // Besides judging the offer, this leaves the pending trade in the ShopManager, where Confirm
    // picks up its amounts. An unknown offer returns below before any widget changes.
    const ShopManager::Ask ask = market.AskConfirmation(offer);
    if (ask == ShopManager::Ask::NoSuchOffer) return;
    if (ask == ShopManager::Ask::NotEnoughDiamonds) {
        notEnoughDiamondParent->SetActive(true);
        Menu::FadeIn(notEnoughDiamondParent);
    } else {
        ShowTextOf(confirmationLabel, ShopManager::kConfirmationText, market.ConfirmationValues());
        confirmationParent->SetActive(true);
        Menu::FadeIn(confirmationParent);
    }
    SetActiveAllButtons(false);
}

void GarageMarket::Confirm() {
    // Without the question on screen there is nothing to agree to, so a repeated press cannot
    // trade twice.
    if (!confirmationParent->activeSelf()) return;
    ShopManager& market = ShopManager::shared();
    // Copied before the trade runs, so the messages below name the right amounts whatever Confirm
    // does to the pending trade.
    const int diamonds = market.requiredDiamond, cash = market.cashToBuy;
    confirmationParent->SetActive(false);
    if (market.Confirm()) {
        Log("garage: market exchanged " + std::to_string(diamonds) + " Diamond for " + std::to_string(cash) +
            " Cash");
        transactionCompletedParent->SetActive(true);
        Menu::FadeIn(transactionCompletedParent);
    } else {
        // Diamonds enough and still no trade: the profile refused it (nothing of it was kept).
        if (diamonds > 0 && Prefs::GetInt("Diamond") >= diamonds) {
            LogError("garage: market: " + std::to_string(diamonds) + " Diamond for " + std::to_string(cash) +
                     " Cash could not be saved; nothing was exchanged");
            ctx.routes.OpenMessage(Strings::Get("garage.market.notSaved"));
        }
        // Only the failed trade enables the buttons here; after a successful one they stay
        // disabled until ContinueButton dismisses the notice.
        SetActiveAllButtons(true);
    }
    // Read back from the prefs after either outcome, so the panel and the main labels show what is
    // really stored.
    SetWalletValues();
    ctx.routes.UpdateMainLabels();
}

void GarageMarket::CloseNotEnoughDiamonds() {
    SetActiveAllButtons(true);
    notEnoughDiamondParent->SetActive(false);
}

void GarageMarket::CloseConfirmation() {
    SetActiveAllButtons(true);
    confirmationParent->SetActive(false);
}

void GarageMarket::ContinueButton() {
    transactionCompletedParent->SetActive(false);
    SetActiveAllButtons(true);
}

void GarageMarket::SetActiveAllButtons(bool enabled) {
    for (UiButton* b : allButtons) b->SetIsEnabled(enabled);
}

void GarageMarket::Back() {
    // One layer goes per step: a pop-up is dismissed first, the question counting as a no, and the
    // market closes only when none is up.
    if (confirmationParent->activeSelf()) return CloseConfirmation();
    if (notEnoughDiamondParent->activeSelf()) return CloseNotEnoughDiamonds();
    if (transactionCompletedParent->activeSelf()) return ContinueButton();
    CloseMarket();
}

}  // namespace nl
