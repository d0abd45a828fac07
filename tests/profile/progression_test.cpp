// Levels, leagues, the league tables, heat, prices and the game clock as the hub answers them.
#include <gtest/gtest.h>

#include <climits>

#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// Checks the hub's answers on progression against small tables of cases, many of them at the edges
// of a level, league or price. Inputs come from stored preferences and from static members of
// TheManager. Tests that store values create a temporary profile first; the static members outlive
// a test, so the car ID, car level or hour is assigned before the question that depends on it.
TEST(Levels, LevelNStartsAt400NSquaredPoints) {
    test::TempProfile profile;
    struct Case {
        int points, level, towardsNext, difference;
    };
    // With 1599 points the level is 1, since level 2 starts at 400 * 4 = 1600; 1199 points have
    // been gained since 400, and the whole level spans 1200. Negative points stay at level 0 and
    // are not raised to 0 in the progress.
    for (auto c : {Case{0, 0, 0, 400},
                   {399, 0, 399, 400},
                   {400, 1, 0, 1200},
                   {1599, 1, 1199, 1200},
                   {1600, 2, 0, 2000},
                   {3600, 3, 0, 2800},
                   {-50, 0, -50, 400}}) {
        Prefs::SetInt("LevelPoint", c.points);
        EXPECT_EQ(TheManager::currentLevelPoint(), c.points);
        EXPECT_EQ(TheManager::currentLevel(), c.level) << c.points;
        EXPECT_EQ(TheManager::LevelPointTowardsNextLevel(), c.towardsNext) << c.points;
        EXPECT_EQ(TheManager::LevelPointDifference(), c.difference) << c.points;
    }
    EXPECT_EQ(TheManager::requiredLevelPointForLevel(10), 40000);
    // 400 times 100000 squared is 4,000,000,000,000, far beyond what an int holds.
    EXPECT_EQ(TheManager::requiredLevelPointForLevel(100000), INT_MAX);  // saturates, never wraps
}

TEST(Levels, AddedPointsAreScaledByTheCarAndRoundedHalfToEven) {
    test::TempProfile profile;
    TheManager::currentCarID = "010";
    struct Case {
        float multiplier, attraction, points;
        int added;
    };
    // The points are multiplied by the multiplier and by 1 + attraction / 100, then rounded with
    // ties going to the even number. So 2.5 adds 2 and 3.5 adds 4, 10 * 1.5 * 1.2 adds 18, and 0.5
    // * 2 * 1.5 = 1.5 adds 2.
    for (auto c : {Case{1, 0, 2.5f, 2},
                   {1, 0, 3.5f, 4},
                   {1, 0, -2.5f, -2},
                   {1.5f, 20, 10, 18},
                   {0, 0, 100, 0},
                   {2, 50, 0.5f, 2}}) {
        Prefs::SetInt("LevelPoint", 1000);
        // The keys carry the car ID, which is why currentCarID is set before the loop.
        Prefs::SetFloat("010CurrentCarPointMultiplier", c.multiplier);
        Prefs::SetFloat("010CurrentCarAttraction", c.attraction);
        TheManager::AddLevelPoints(c.points);
        EXPECT_EQ(Prefs::GetInt("LevelPoint"), 1000 + c.added)
            << c.multiplier << " x " << c.attraction << "% x " << c.points;
    }
    // The attraction of 50 from the last case still applies, so 150 points are added to a total
    // with room for one; it stops at INT_MAX instead of overflowing.
    Prefs::SetInt("LevelPoint", INT_MAX - 1);
    Prefs::SetFloat("010CurrentCarPointMultiplier", 1);
    TheManager::AddLevelPoints(100);
    EXPECT_EQ(Prefs::GetInt("LevelPoint"), INT_MAX);
}

TEST(Leagues, CupsReachTheHighestLeagueTheirCountAllows) {
    struct Case {
        int cups;
        const char* league;
    };
    // The pairs 4 and 5, and 7899 and 7900, lie on either side of a threshold. Counts below the
    // first threshold, negative ones included, are unranked, and counts above the last stay in the
    // top league.
    for (auto c : {Case{0, "UNRANKED"},
                   {4, "UNRANKED"},
                   {5, "NOVICE"},
                   {49, "NOVICE"},
                   {7899, "CHAMPION"},
                   {7900, "LEGEND"},
                   {100000, "LEGEND"},
                   {-3, "UNRANKED"}})
        EXPECT_EQ(TheManager::currentLeague(c.cups), c.league) << c.cups;
}

TEST(Leagues, TheStoredIndexSelectsTheTableRow) {
    test::TempProfile profile;
    Prefs::SetInt("Cup", 60);  // cups never move the stored index
    struct Case {
        int index, cupReward, bonus, desiredBet, cupDifference, towardsNext;
    };
    // The cup difference is the span from the row's own requirement to the next, and the progress
    // is the 60 cups minus the row's own requirement: row 2 starts at 50, so 10. The progress
    // turns negative when the stored index is ahead of the cups, as in row 9. Row 10 has no next
    // league and gives a difference of 0; indexes outside the table give 0 throughout, except for
    // a bet of 100.
    for (auto c : {Case{0, 3, 0, 100, 5, 60},
                   {1, 7, 100, 100, 45, 55},
                   {2, 11, 200, 200, 150, 10},
                   {9, 150, 2000, 6000, 1900, 60 - 6000},
                   {10, 300, 3000, 10000, 0, 60 - 7900},
                   {11, 0, 0, 100, 0, 0},
                   {-1, 0, 0, 100, 0, 0}}) {
        Prefs::SetInt("CurrentEventLevel", c.index);
        // The league name passed in does not affect the answer; the stored index decides.
        EXPECT_EQ(TheManager::currentEventLevel("LEGEND"), c.index);
        EXPECT_EQ(TheManager::cupReward(), c.cupReward) << c.index;
        EXPECT_EQ(TheManager::currentBonus(), c.bonus) << c.index;
        EXPECT_EQ(TheManager::desiredCashBet(), c.desiredBet) << c.index;
        EXPECT_EQ(TheManager::cupDifference(), c.cupDifference) << c.index;
        EXPECT_EQ(TheManager::cupTowardsNextLeague(), c.towardsNext) << c.index;
        // The formula is not limited to the table: index 0 gives 5 / 30, and -1 still gives 4 /
        // 30.
        EXPECT_FLOAT_EQ(TheManager::loseDifficulty(), (c.index + 5) / 30.0f) << c.index;
    }
}

TEST(Leagues, PerLeagueBonusesAndTheirValuesOutsideTheTable) {
    struct Case {
        int league, cash, sp, promotion;
    };
    // Outside the table the cash bonus is 0, but the other two fall back to 500, so a caller
    // cannot take 0 as the sign of a bad index for all three.
    for (auto c : {Case{0, 0, 200, 0},
                   {1, 100, 500, 1000},
                   {5, 800, 2000, 20000},
                   {10, 3000, 10000, 200000},
                   {11, 0, 500, 500},
                   {-1, 0, 500, 500}}) {
        EXPECT_EQ(TheManager::bonusCashForLeague(c.league), c.cash) << c.league;
        EXPECT_EQ(TheManager::bonusSPForLeague(c.league), c.sp) << c.league;
        EXPECT_EQ(TheManager::bonusCashForLeaguePromotion(c.league), c.promotion) << c.league;
    }
}

TEST(Challenges, HeatIsTheBetOverTheDesiredBetCappedAtSix) {
    test::TempProfile profile;
    struct Case {
        int league, bet, heat;
    };
    // The bet is divided by the league's desired bet, the fraction is dropped and the result is
    // kept within 0 to 6. In league 0, with a desired bet of 100, a bet of 250 gives 2, 5000 gives
    // 6 instead of 50, and -250 gives 0.
    for (auto c : {Case{0, 99, 0},
                   {0, 100, 1},
                   {0, 199, 1},
                   {0, 250, 2},
                   {0, 499, 4},
                   {0, 5000, 6},
                   {0, -250, 0},
                   {4, 2999, 2},
                   {10, 60000, 6}}) {
        Prefs::SetInt("CurrentEventLevel", c.league);
        EXPECT_EQ(TheManager::currentChallengeHeat(c.bet), c.heat) << c.league << " / " << c.bet;
    }
}

TEST(Prices, PartAndPaintPricesScaleWithTheCarLevel) {
    test::TempProfile profile;
    // The level is a static member, so it is set before each group of prices. Paint fits base
    // times level, 300 * 3 = 900, while a part's base of 100 already becomes 1600 at level 2.
    TheManager::currentCarLevel = 2;
    EXPECT_EQ(TheManager::partPrice(100), 1600);
    TheManager::currentCarLevel = 3;
    EXPECT_EQ(TheManager::paintPrice(300), 900);
    EXPECT_EQ(TheManager::partPrice(0), 0);
    // At level 0 paint costs nothing, so the car's level has to be loaded before a price is shown
    // or charged.
    TheManager::currentCarLevel = 0;
    EXPECT_EQ(TheManager::paintPrice(300), 0);
    // Both results fit twice the pack number minus 1.
    EXPECT_EQ(TheManager::performancePackRequiredLevel(1), 1);
    EXPECT_EQ(TheManager::performancePackRequiredLevel(4), 7);
}

TEST(Hub, SettingsClockAndRewardedVideoGate) {
    test::TempProfile profile;
    EXPECT_EQ(TheManager::currentGraphicsLevel(), 0);
    Prefs::SetInt("CurrentGraphicsLevel", 2);
    Prefs::SetInt("CurrentGearShiftingType", 1);
    EXPECT_EQ(TheManager::currentGraphicsLevel(), 2);
    EXPECT_EQ(TheManager::currentGearShiftingType(), 1);

    TheManager::theGameHour = 23.0f;
    // The argument is in minutes: 23.0 plus 90 minutes is 24.5, which wraps past midnight to 0.5.
    TheManager::UpdateGameHour(90);
    EXPECT_FLOAT_EQ(TheManager::theGameHour, 0.5f);
    TheManager::UpdateGameHour(30);
    EXPECT_FLOAT_EQ(TheManager::theGameHour, 1.0f);

    // The clock is shared with the rest of the program, so its value is kept here and put back at
    // the end.
    float saved = Time::time;
    // The results fit a wait of more than 1800 since lastWatchedRewarded, which a reset sets to
    // -1800: at 0 exactly 1800 have passed and the gate is shut, and just after that it opens.
    Time::time = 0.0f;
    EXPECT_FALSE(TheManager::shouldRewardedVideoEnabled());
    Time::time = 0.02f;
    EXPECT_TRUE(TheManager::shouldRewardedVideoEnabled());
    Time::time = saved;
}

TEST(Hub, ResetRestoresTheProgressionDefaults) {
    // These four get values other than their defaults, so the checks below show that the reset
    // really changed them.
    TheManager::currentCarLevel = 7;
    TheManager::theGameHour = 12.0f;
    TheManager::lastWatchedRewarded = 5.0f;
    TheManager::currentCarID = "010";
    TheManager::ResetProgression();
    EXPECT_EQ(TheManager::currentCarLevel, 0);
    EXPECT_EQ(TheManager::theGameHour, 0.0f);
    EXPECT_EQ(TheManager::lastWatchedRewarded, -1800.0f);
    EXPECT_EQ(TheManager::currentCarID, "");
    EXPECT_EQ(TheManager::currentPlayerName, "");
    EXPECT_EQ(TheManager::leagues[10], "LEGEND");
    EXPECT_EQ(TheManager::requiredCups[10], 7900);
}

}  // namespace
}  // namespace nl
