// The world's changes of the wallet: a market trade, a diamond and a stunt bonus, each whole and
// held to the stored range, in the real free-roam scene on a real profile.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "freeroam_fixture.h"
#include "profile/prefs.h"
#include "shell/shop_manager.h"
#include "world/market/world_market.h"
#include "world/pickups/pickups_and_zones.h"
#include "world/stunts/stunt_scoring.h"

namespace nl::test {
namespace {

constexpr int kMost = std::numeric_limits<int>::max();

class WorldMoney : public FreeroamFixture {};

TEST_F(WorldMoney, AMarketTradeMovesCashAndDiamondsTogetherAndNeverWraps) {
    OpenWorld(5);
    Prefs::SetInt("Cash", 1000);
    Prefs::SetInt("Diamond", 60);
    // A content offer of the whole int range is held at the top, not wrapped below zero. The world's
    // panel trades at the process's one market, the garage's too.
    ShopManager::shared().offers = {{5, 2500}, {5, kMost}};
    mc->CallOperation("MarketOffer", "0");
    mc->CallOperation("MarketConfirm");
    EXPECT_EQ(Prefs::GetInt("Cash"), 3500);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 55);
    mc->CallOperation("MarketContinue");
    mc->CallOperation("MarketOffer", "1");
    mc->CallOperation("MarketConfirm");
    EXPECT_EQ(Prefs::GetInt("Cash"), kMost);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 50);
    // A confirmation the diamonds no longer cover changes nothing.
    mc->CallOperation("MarketContinue");
    mc->CallOperation("MarketOffer", "0");
    Prefs::SetInt("Diamond", 4);
    mc->CallOperation("MarketConfirm");
    EXPECT_EQ(Prefs::GetInt("Cash"), kMost);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 4);
    EXPECT_FALSE(mc->widgets.ShownSelf("transactionCompletedParent"));
    ShopManager::shared().LoadOffers();
}

TEST_F(WorldMoney, ADiamondIsPaidOnceWithItsMark) {
    OpenWorld(5);
    Prefs::SetInt("Diamond", 7);
    mc->pickups->DiamondCollect("W05");
    mc->pickups->DiamondCollect("W05");  // its volume met again before it went
    EXPECT_EQ(Prefs::GetInt("Diamond"), 8);
    EXPECT_EQ(Prefs::GetInt("DiamondCollectedW05"), 1);
}

TEST_F(WorldMoney, AStuntBonusOnAFullWalletIsHeldAtTheTop) {
    OpenWorld(5);
    Prefs::SetInt("Cash", 2147483600);
    mc->pickups->GeneralCash(200);  // a cash note fills it
    EXPECT_EQ(Prefs::GetInt("Cash"), kMost);
    StuntScoring& s = *mc->stunts;
    s.CashBonusAreaEnter();
    s.bonusCashTemp = 13;
    s.CashBonusAreaExit();
    Frames(80);  // the bonus is paid a second after the area
    EXPECT_EQ(Prefs::GetInt("Cash"), kMost);
    // A score beyond the int range (or not a number) is held, not cast undefined.
    EXPECT_EQ(StuntScoring::BonusCash("jump", 0, 0, 1e30f, 0), kMost);
    EXPECT_EQ(StuntScoring::BonusCash("drift", std::nanf(""), 0, 0, 0), 0);
}

}  // namespace
}  // namespace nl::test
