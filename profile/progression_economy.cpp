// Prices, the settings queries, the rewarded-video gate and the in-game clock.
#include "engine/time.h"
#include "profile/prefs.h"
#include "profile/progression_hub.h"
#include "profile/progression_rounding.h"

namespace nl {

// Grows with the square of the car level: level 3 and price 50 give 9 * 50 * 4 = 1800.
int ProgressionHub::partPrice(int price) {
    float level = static_cast<float>(currentCarLevel);
    return progression::RoundHalfEven(level * level * static_cast<float>(price) * 4.0f);
}

// The product is taken in 64 bits, so a large one saturates instead of overflowing.
int ProgressionHub::paintPrice(int price) { return progression::Saturate(int64_t{price} * currentCarLevel); }

int ProgressionHub::performancePackRequiredLevel(int packLevel) { return 2 * packLevel - 1; }

int ProgressionHub::currentGraphicsLevel() { return Prefs::GetInt("CurrentGraphicsLevel"); }

int ProgressionHub::currentGearShiftingType() { return Prefs::GetInt("CurrentGearShiftingType"); }

// The starting value of -1800 lets the first video through as soon as the time is above 0.
bool ProgressionHub::shouldRewardedVideoEnabled() { return Time::time - lastWatchedRewarded > 1800.0f; }

void ProgressionHub::UpdateGameHour(float timeMinutes) {
    theGameHour += timeMinutes / 60.0f;
    // 23.5 plus 60 minutes is 24.5 and wraps to 0.5.
    if (theGameHour >= 24.0f) theGameHour -= 24.0f;
}

}  // namespace nl
