#pragma once
// The hub: cross-scene state and the operations every scene shares. All static, never instantiated;
// it lives for the whole process and survives scene changes. Each section below is owned by the
// folder named in its heading, which also defines the section's Reset function.
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

class SceneObject;
class Material;
class VehicleController;
class CarKeeper;
class StockCarProperties;
class VehicleCamera;
class Component;

class TheManager {
public:
    TheManager() = delete;

    // Puts every static field back to its default (a new process, or between tests).
    static void Reset();

    // ---- Progression and economy (profile/) ----
    static std::string currentPlayerName;  // profile prefix of composed keys; always ""
    static const std::string leagues[11];  // league names by league index
    static const int requiredCups[11];     // cups each league needs
    static int currentCarLevel;            // requiredLevel of the current car; a price factor
    static float lastWatchedRewarded;      // game time of the last rewarded video
    static float theGameHour;              // hour of the in-game day, 0 to 24
    static int i;                          // scratch counter of the hub's loops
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

    // ---- Car assembly and performance (car/) ----
    static std::string currentCarID;
    static void ResetCars();

    // ---- World flags and units (world/) ----
    static std::string currentScene;
    static std::string currentMapID;
    static float mileMultiplier;
    static std::string currentSpeedUnit;
    static std::string currentDistanceUnit;
    static void ResetWorld();

    // ---- Tween replays (shell/) ----
    static void ResetShell();
};

}  // namespace nl
