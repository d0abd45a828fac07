#pragma once
// The hub's progression section: level points, cups and leagues, prices, settings queries, the rewarded
// video clock and the game hour. All static, never instantiated; it lives for the whole process and
// survives scene changes. Folders above profile/ reach it as TheManager (hub/the_manager.h).
#include <string>

namespace nl {

struct ProgressionHub {
    ProgressionHub() = delete;

    static std::string currentPlayerName;  // profile prefix of composed keys; always ""
    static std::string currentCarID;       // the current car's ID, the prefix of its stored values
    static const std::string leagues[11];  // league names by league index
    static const int requiredCups[11];     // cups each league needs
    static int currentCarLevel;            // requiredLevel of the current car; a price factor
    static float lastWatchedRewarded;      // game time of the last rewarded video
    static float theGameHour;              // hour of the in-game day, 0 to 24
    static void ResetProgression();

    // Level points: level n starts at 400 n^2 points.
    static int currentLevelPoint();
    static int currentLevel();
    static int requiredLevelPointForLevel(int level);
    static int LevelPointDifference();
    static int LevelPointTowardsNextLevel();
    static float currentCarPointMultiplier();
    static float currentCarAttraction();
    static float currentLevelPointMultiplier();
    static void AddLevelPoints(float levelPoint);

    // Cups and leagues; L below is the stored league index "CurrentEventLevel".
    static int currentCup();
    static std::string currentLeague(int cup);
    static int currentEventLevel(const std::string& league);
    static int cupDifference();         // 0 at the last league and outside 0 to 10
    static int cupTowardsNextLeague();  // 0 outside 0 to 10
    static int cupReward();
    static int currentBonus();
    static int bonusCashForLeague(int leagueNo);
    static int bonusSPForLeague(int leagueNo);
    static int bonusCashForLeaguePromotion(int leagueNo);
    static int desiredCashBet();
    static float loseDifficulty();
    static int currentChallengeHeat(int currentCashBet);

    // Prices.
    static int partPrice(int price);
    static int paintPrice(int price);
    static int performancePackRequiredLevel(int packLevel);

    // Settings, rewarded video and the game clock.
    static int currentGraphicsLevel();
    static int currentGearShiftingType();
    static bool shouldRewardedVideoEnabled();
    static void UpdateGameHour(float timeMinutes);
};

}  // namespace nl
