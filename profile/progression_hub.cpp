/*
 * Holds the state the progression formulas share and puts it back to its starting values;
 * ResetProgression repeats the initialisers, so the two must change together.
 */
#include "profile/progression_hub.h"

namespace nl {

std::string ProgressionHub::currentPlayerName;
std::string ProgressionHub::currentCarID;
const std::string ProgressionHub::leagues[11] = {"UNRANKED",   "NOVICE",   "ROOKIE", "COMPETITOR",
                                                 "CHALLENGER", "RACER",    "PRO",    "SUPERIOR",
                                                 "MASTER",     "CHAMPION", "LEGEND"};
// Indexed like leagues and ascending, which the scan in currentLeague relies on.
const int ProgressionHub::requiredCups[11] = {0, 5, 50, 200, 500, 1200, 2000, 3100, 4500, 6000, 7900};
int ProgressionHub::currentCarLevel = 0;
float ProgressionHub::lastWatchedRewarded = -1800.0f;
float ProgressionHub::theGameHour = 0.0f;

void ProgressionHub::ResetProgression() {
    currentPlayerName.clear();
    currentCarID.clear();
    currentCarLevel = 0;
    lastWatchedRewarded = -1800.0f;
    theGameHour = 0.0f;
}

}  // namespace nl
