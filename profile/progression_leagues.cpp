// Cups, leagues and the league-indexed reward and bet tables.
#include "profile/prefs.h"
#include "profile/progression_hub.h"

namespace nl {

namespace {

struct LeagueRow {
    int cupReward, bonusCash, bonusSP, bonusCashPromotion, desiredCashBet;
};
constexpr LeagueRow kLeagueTable[11] = {
    {3, 0, 200, 0, 100},
    {7, 100, 500, 1000, 100},
    {11, 200, 700, 3000, 200},
    {21, 400, 1000, 6000, 500},
    {52, 600, 1500, 10000, 1000},
    {55, 800, 2000, 20000, 1500},
    {80, 1000, 3000, 30000, 2000},
    {105, 1200, 4000, 50000, 3000},
    {125, 1500, 5000, 70000, 4000},
    {150, 2000, 7000, 100000, 6000},
    {300, 3000, 10000, 200000, 10000},
};
// What the tables give outside the league indexes.
constexpr LeagueRow kOutside = {0, 0, 500, 500, 100};

const LeagueRow& Row(int league) { return league >= 0 && league <= 10 ? kLeagueTable[league] : kOutside; }

int LeagueIndex() {
    return ProgressionHub::currentEventLevel(ProgressionHub::currentLeague(ProgressionHub::currentCup()));
}

}  // namespace

int ProgressionHub::currentCup() { return Prefs::GetInt(Prefs::GetString("CurrentPlayerName") + "Cup"); }

std::string ProgressionHub::currentLeague(int cup) {
    int found = 0;
    for (int k = 0; k <= 10; ++k)
        if (requiredCups[k] <= cup) found = k;
    return leagues[found];
}

// The league name does not matter: the stored index is the league.
int ProgressionHub::currentEventLevel(const std::string&) {
    return Prefs::GetInt(currentPlayerName + "CurrentEventLevel");
}

int ProgressionHub::cupDifference() {
    int l = LeagueIndex();
    return l >= 0 && l < 10 ? requiredCups[l + 1] - requiredCups[l] : 0;
}

int ProgressionHub::cupTowardsNextLeague() {
    int l = LeagueIndex();
    return l >= 0 && l <= 10 ? currentCup() - requiredCups[l] : 0;
}

int ProgressionHub::cupReward() { return Row(LeagueIndex()).cupReward; }
int ProgressionHub::currentBonus() { return Row(LeagueIndex()).bonusCash; }
int ProgressionHub::bonusCashForLeague(int leagueNo) { return Row(leagueNo).bonusCash; }
int ProgressionHub::bonusSPForLeague(int leagueNo) { return Row(leagueNo).bonusSP; }
int ProgressionHub::bonusCashForLeaguePromotion(int leagueNo) { return Row(leagueNo).bonusCashPromotion; }
int ProgressionHub::desiredCashBet() { return Row(LeagueIndex()).desiredCashBet; }

float ProgressionHub::loseDifficulty() { return static_cast<float>(LeagueIndex() + 5) / 30.0f; }

int ProgressionHub::currentChallengeHeat(int currentCashBet) {
    int r = currentCashBet / desiredCashBet();  // truncates toward zero; the bet is at least 100
    if (r >= 6) return 6;
    if (r >= 2) return r;
    return r == 1 ? 1 : 0;
}

}  // namespace nl
