// The market in the garage: diamonds for cash through the confirmation, too few diamonds, and closing
// back to the menu under it with the live view.
#include "engine/render/render_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/market_menu.h"
#include "garage_fixture.h"
#include "shell/number_text.h"
#include "shell/shop_manager.h"

namespace nl::test {
namespace {

class Market : public Garage {
protected:
    void OpenMarket() {
        Open();
        Call("DisableCareerCreatedParent");
        ASSERT_FALSE(ShopManager::shared().offers.empty());
        Call("OpenMarket");
        ASSERT_TRUE(mg->market->open());
    }
    const ShopManager::Offer& First() { return ShopManager::shared().offers.front(); }
};

TEST_F(Market, ExactlyTheDiamondsAnOfferAsksBuyItsCashOnceAfterTheConfirmation) {
    OpenMarket();
    GarageMarket& m = *mg->market;
    Prefs::SetInt("Cash", 100);
    Prefs::SetInt("Diamond", First().requiredDiamond);
    Frames(2);
    EXPECT_FALSE(mg->mainCamera->isActiveAndEnabled()) << "the showroom stops behind a still";
    Strings::Use(language::kEnglish);  // the question as the market's rules word it
    Call("AskConfirmation", "0");
    ASSERT_TRUE(m.confirmationParent->activeSelf());
    EXPECT_EQ(m.confirmationLabel->text, "Are you sure you wish to get " +
                                             WholeNumberText(First().cashToBuy) + " Cash in exchange for " +
                                             WholeNumberText(First().requiredDiamond) + " Diamonds?");
    EXPECT_FALSE(m.allButtons.front()->isEnabled) << "the market waits for the answer";
    Call("Confirm");
    Call("Confirm");  // a second press has nothing to confirm
    EXPECT_EQ(Prefs::GetInt("Cash"), 100 + First().cashToBuy);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 0);
    EXPECT_TRUE(m.transactionCompletedParent->activeSelf());
    EXPECT_EQ(m.diamondLabel->text, "♦ 0");
    EXPECT_EQ(mg->cashLabel->text, "$ " + WholeNumberText(100 + First().cashToBuy))
        << "the garage's wallet too";
    Call("ContinueButton");
    EXPECT_TRUE(m.allButtons.front()->isEnabled);

    // One diamond too few: said so, and the wallet stays.
    Prefs::SetInt("Diamond", First().requiredDiamond - 1);
    Call("AskConfirmation", "0");
    EXPECT_TRUE(m.notEnoughDiamondParent->activeSelf());
    EXPECT_FALSE(m.confirmationParent->activeSelf());
    Call("Confirm");
    EXPECT_EQ(Prefs::GetInt("Diamond"), First().requiredDiamond - 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 100 + First().cashToBuy);
    Call("BackButton");
    EXPECT_FALSE(m.notEnoughDiamondParent->activeSelf()) << "the back step closes the pop-up first";
    EXPECT_TRUE(m.open());
}

TEST_F(Market, ClosingShowsTheMenuUnderItWithTheLiveViewAndTheWallet) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenMarket");
    GarageMarket& m = *mg->market;
    ASSERT_TRUE(m.open());
    EXPECT_FALSE(mg->carsMenu->isOpen());
    Frames(2);
    Prefs::SetInt("Cash", 1234);  // changed elsewhere meanwhile (a rewarded video)
    Call("CloseMarket");
    EXPECT_FALSE(m.open());
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_TRUE(mg->mainCamera->isActiveAndEnabled());
    EXPECT_FALSE(mg->renderedTextureObject->activeSelf());
    EXPECT_EQ(mg->cashLabel->text, "$ 1,234");
    EXPECT_TRUE(mg->backButtonObject->activeSelf()) << "the car menu's back button is back";
    // From the first menu, the market's back step closes it too.
    Call("BackButton");
    Call("OpenMarket");
    Call("BackButton");
    EXPECT_FALSE(m.open());
    EXPECT_TRUE(mg->mainMenu->isOpen());
}

}  // namespace
}  // namespace nl::test
