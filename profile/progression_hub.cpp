#include "profile/the_manager.h"

namespace nl {

std::string TheManager::currentPlayerName;
const std::string TheManager::leagues[11] = {"UNRANKED",   "NOVICE",   "ROOKIE", "COMPETITOR",
                                             "CHALLENGER", "RACER",    "PRO",    "SUPERIOR",
                                             "MASTER",     "CHAMPION", "LEGEND"};
const int TheManager::requiredCups[11] = {0, 5, 50, 200, 500, 1200, 2000, 3100, 4500, 6000, 7900};
int TheManager::currentCarLevel = 0;
float TheManager::lastWatchedRewarded = -1800.0f;
float TheManager::theGameHour = 0.0f;
int TheManager::i = 0;

void TheManager::Reset() {
    ResetProgression();
    ResetCars();
    ResetWorld();
    ResetShell();
    ResetProps();
}

void TheManager::ResetProgression() {
    currentPlayerName.clear();
    currentCarLevel = 0;
    lastWatchedRewarded = -1800.0f;
    theGameHour = 0.0f;
    i = 0;
}

}  // namespace nl
