// Cups, leagues and the league-indexed reward and bet tables.
#include <string>
#include <vector>

#include "engine/config_file.h"
#include "engine/resources.h"
#include "profile/prefs.h"
#include "profile/progression_hub.h"

namespace nl {

namespace {

struct LeagueRow {
    int cupReward, bonusCash, bonusSP, bonusCashPromotion, desiredCashBet;
};
// content/config/leagues.json, read once: a row per league index, named by its league, and what the
// tables give outside the league indexes.
struct LeagueTable {
    LeagueRow rows[11];
    LeagueRow outside;
};

LeagueRow ReadRow(const ComponentData& d) {
    LeagueRow r{};
    d.Require("cupReward", r.cupReward);
    d.Require("bonusCash", r.bonusCash);
    d.Require("bonusSP", r.bonusSP);
    d.Require("bonusCashPromotion", r.bonusCashPromotion);
    d.Require("desiredCashBet", r.desiredCashBet);
    // The challenge heat divides the stake by it.
    if (r.desiredCashBet < 1) d.Fail("desiredCashBet", "a bet of 1 or more");
    return r;
}

const LeagueTable& Table() {
    // The file is read on first use. If the lambda throws, the static stays uninitialised and the
    // next call reads the file again.
    static const LeagueTable table = [] {
        const ComponentData d = ConfigFile("leagues");
        const std::vector<ComponentData> entries = ConfigEntries(d, "leagues");
        if (entries.size() != 11)
            throw ContentError(d.where() +
                               ": field \"leagues\" must have 11 rows, one per league from UNRANKED to "
                               "LEGEND (got " +
                               std::to_string(entries.size()) + ")");
        LeagueTable t{};
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::string name;
            entries[k].Require("league", name);
            // Rows are looked up by position, so a row out of order would pay another league's
            // amounts; the name check refuses it.
            if (name != ProgressionHub::leagues[k])
                entries[k].Fail("league",
                                "\"" + ProgressionHub::leagues[k] + "\" (the rows follow the leagues)");
            t.rows[k] = ReadRow(entries[k]);
        }
        t.outside = ReadRow(ConfigObject(d, "outside"));
        return t;
    }();
    return table;
}

// An index outside 0 to 10 gets the outside row, which keeps the array access in bounds whatever
// index is stored.
const LeagueRow& Row(int league) {
    return league >= 0 && league <= 10 ? Table().rows[league] : Table().outside;
}

// The index comes from the stored CurrentEventLevel, not from the cup count, and is not
// range-checked here; Row and the two cup distance functions do their own check.
int LeagueIndex() {
    return ProgressionHub::currentEventLevel(ProgressionHub::currentLeague(ProgressionHub::currentCup()));
}

}  // namespace

int ProgressionHub::currentCup() { return Prefs::GetInt(Prefs::GetString("CurrentPlayerName") + "Cup"); }

// Takes the last league whose requirement is met, relying on requiredCups ascending: 250 cups pass
// 0, 5, 50 and 200 and give COMPETITOR. A negative count stays at UNRANKED.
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

// Cups between the current league and the next: index 3 gives 500 - 200 = 300.
int ProgressionHub::cupDifference() {
    int l = LeagueIndex();
    return l >= 0 && l < 10 ? requiredCups[l + 1] - requiredCups[l] : 0;
}

// The index is stored apart from the cups, so the result goes negative when the count is below the
// league's requirement: 150 cups at index 3 give -50.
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

// Grows linearly with the index, from 5/30 (about 0.17) at 0 to 15/30 (0.5) at 10.
float ProgressionHub::loseDifficulty() { return static_cast<float>(LeagueIndex() + 5) / 30.0f; }

// Whole multiples of the league's desired bet, held to 0 to 6: with a desired bet of 100, a stake
// of 99 gives 0, 250 gives 2 and 700 gives 6. ReadRow refuses bets below 1, so the divisor cannot
// be zero.
int ProgressionHub::currentChallengeHeat(int currentCashBet) {
    int r = currentCashBet / desiredCashBet();  // truncates toward zero; the bet is at least 100
    if (r >= 6) return 6;
    if (r >= 2) return r;
    return r == 1 ? 1 : 0;
}

}  // namespace nl
