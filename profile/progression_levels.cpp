// Level points and levels of the player, and the per-car multiplier applied when points are earned.
#include <cmath>

#include "profile/prefs.h"
#include "profile/progression_rounding.h"
#include "profile/the_manager.h"

namespace nl {

using progression::RoundHalfEven;

int TheManager::currentLevelPoint() {
    return Prefs::GetInt(Prefs::GetString("CurrentPlayerName") + "LevelPoint");
}

int TheManager::currentLevel() {
    int lp = currentLevelPoint();
    if (lp <= 0) return 0;  // the square root of a negative balance has no level
    float root = std::fabs(std::sqrt(static_cast<float>(lp)));
    return static_cast<int>(std::floor(root / 20.0f));
}

int TheManager::requiredLevelPointForLevel(int level) {
    float v = static_cast<float>(level) * 20.0f;
    return RoundHalfEven(v * v);
}

int TheManager::LevelPointDifference() {
    int n = currentLevel();
    return requiredLevelPointForLevel(n + 1) - requiredLevelPointForLevel(n);
}

int TheManager::LevelPointTowardsNextLevel() {
    return currentLevelPoint() - requiredLevelPointForLevel(currentLevel());
}

float TheManager::currentCarPointMultiplier() {
    return Prefs::GetFloat(currentPlayerName + currentCarID + "CurrentCarPointMultiplier");
}

float TheManager::currentCarAttraction() {
    return Prefs::GetFloat(currentPlayerName + currentCarID + "CurrentCarAttraction");
}

float TheManager::currentLevelPointMultiplier() {
    return currentCarPointMultiplier() * ((currentCarAttraction() + 100.0f) / 100.0f);
}

void TheManager::AddLevelPoints(float levelPoint) {
    float gained = currentLevelPointMultiplier() * levelPoint;
    std::string key = currentPlayerName + "LevelPoint";
    Prefs::SetInt(key, progression::Saturate(int64_t{Prefs::GetInt(key)} + RoundHalfEven(gained)));
}

}  // namespace nl
