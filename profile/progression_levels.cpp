// Level points and levels of the player, and the per-car multiplier applied when points are earned.
#include <cmath>

#include "profile/prefs.h"
#include "profile/progression_hub.h"
#include "profile/progression_rounding.h"

namespace nl {

using progression::RoundHalfEven;

int ProgressionHub::currentLevelPoint() {
    return Prefs::GetInt(Prefs::GetString("CurrentPlayerName") + "LevelPoint");
}

// Inverse of requiredLevelPointForLevel: 3600 points have the root 60, and 60 / 20 is level 3,
// while 3599 points still floor to 2.
int ProgressionHub::currentLevel() {
    int lp = currentLevelPoint();
    if (lp <= 0) return 0;  // the square root of a negative balance has no level
    float root = std::fabs(std::sqrt(static_cast<float>(lp)));
    return static_cast<int>(std::floor(root / 20.0f));
}

int ProgressionHub::requiredLevelPointForLevel(int level) {
    float v = static_cast<float>(level) * 20.0f;
    return RoundHalfEven(v * v);
}

int ProgressionHub::LevelPointDifference() {
    int n = currentLevel();
    return requiredLevelPointForLevel(n + 1) - requiredLevelPointForLevel(n);
}

// With zero or negative points the level is 0, so the balance itself is returned.
int ProgressionHub::LevelPointTowardsNextLevel() {
    return currentLevelPoint() - requiredLevelPointForLevel(currentLevel());
}

float ProgressionHub::currentCarPointMultiplier() {
    return Prefs::GetFloat(currentPlayerName + currentCarID + "CurrentCarPointMultiplier");
}

float ProgressionHub::currentCarAttraction() {
    return Prefs::GetFloat(currentPlayerName + currentCarID + "CurrentCarAttraction");
}

// Attraction works as a percentage on top: multiplier 2 and attraction 25 give 2 * 1.25 = 2.5.
float ProgressionHub::currentLevelPointMultiplier() {
    return currentCarPointMultiplier() * ((currentCarAttraction() + 100.0f) / 100.0f);
}

// The gain is rounded before it is added: at a multiplier of 2.5, 3 points give 7.5 and add 8,
// while 5 points give 12.5 and add 12. The sum is taken in 64 bits so that it saturates at the int
// limits instead of overflowing.
void ProgressionHub::AddLevelPoints(float levelPoint) {
    float gained = currentLevelPointMultiplier() * levelPoint;
    std::string key = currentPlayerName + "LevelPoint";
    Prefs::SetInt(key, progression::Saturate(int64_t{Prefs::GetInt(key)} + RoundHalfEven(gained)));
}

}  // namespace nl
