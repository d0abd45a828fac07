// Prices, the settings queries, the rewarded-video gate and the in-game clock.
#include "engine/time.h"
#include "profile/prefs.h"
#include "profile/progression_rounding.h"
#include "profile/the_manager.h"

namespace nl {

int TheManager::partPrice(int price) {
    float level = static_cast<float>(currentCarLevel);
    return progression::RoundHalfEven(level * level * static_cast<float>(price) * 4.0f);
}

int TheManager::paintPrice(int price) { return progression::Saturate(int64_t{price} * currentCarLevel); }

int TheManager::performancePackRequiredLevel(int packLevel) { return 2 * packLevel - 1; }

int TheManager::currentGraphicsLevel() { return Prefs::GetInt("CurrentGraphicsLevel"); }

int TheManager::currentGearShiftingType() { return Prefs::GetInt("CurrentGearShiftingType"); }

bool TheManager::shouldRewardedVideoEnabled() { return Time::time - lastWatchedRewarded > 1800.0f; }

void TheManager::UpdateGameHour(float timeMinutes) {
    theGameHour += timeMinutes / 60.0f;
    if (theGameHour >= 24.0f) theGameHour -= 24.0f;
}

}  // namespace nl
