#pragma once
// The one way the garage sells anything (a car, a map, and the parts and paint of the customisation
// menus): the price in its currency, the test of the funds, the confirmation, then the charge and what
// the purchase stores, in one store transaction, so a purchase happens whole or not at all.
#include <functional>
#include <string>

namespace nl {

class GarageRoutes;
class Scene;
class SceneObject;
class UiLabel;

struct Purchase {
    std::string what;               // for the log and the messages: "car \"020\"", "map \"020\""
    std::string currency = "Cash";  // the balance key: "Cash" or "Diamond"
    int price = 0;
    std::function<void()> store;  // the writes the purchase makes, inside the transaction
    std::function<void()> done;   // after the writes are kept: screens, celebration
};

class PurchaseFlow {
public:
    explicit PurchaseFlow(GarageRoutes& routes) : routes(routes) {}
    GarageRoutes& routes;  // the messages and the wallet labels

    // ---- Widgets ----
    SceneObject* buyConfirmationParent = nullptr;
    SceneObject* cashPriceConfirmationParent = nullptr;
    SceneObject* diamondPriceConfirmationParent = nullptr;
    UiLabel* buyPriceLabel = nullptr;
    UiLabel* buyBankLabel = nullptr;
    UiLabel* diamondConfirmPriceLabel = nullptr;
    UiLabel* diamondConfirmBankLabel = nullptr;
    UiLabel* titleLabel = nullptr;
    void Build(Scene& s, SceneObject* parent);

    // Tests the funds: enough opens the confirmation (true); too little closes it and says what is
    // missing. A price below 0 is refused with a log line (content error).
    bool Offer(Purchase p);
    // The confirmation's yes: charges and stores in one transaction, then runs done. Without an open
    // offer, or when the balance no longer covers the price, nothing changes. True when bought.
    bool ConfirmYes();
    // The confirmation's no, and the close of a refused purchase.
    void BuyNo();
    bool open() const;
    const Purchase* pending() const { return hasPending_ ? &pending_ : nullptr; }

    // Takes price from the currency and runs store, as one transaction; false (nothing changed) when
    // the balance is short or the store refuses.
    static bool Charge(const std::string& currency, int price, const std::function<void()>& store);
    // "Not enough cash: 25,000 needed, 1,000 in the bank" (or diamonds), in the current language.
    static std::string NotEnoughText(const std::string& currency, int price, int balance);

private:
    Purchase pending_;
    bool hasPending_ = false;
};

}  // namespace nl
