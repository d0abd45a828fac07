/*
 * Reads the race record's prize list and pays one place's share into the wallet. Bad lists are
 * refused with a ContentError while reading, so paying only has to check the place.
 */
#include "race/race_prize.h"

#include <nlohmann/json.hpp>

#include "engine/content_number.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "profile/prefs.h"
#include "profile/wallet.h"

namespace nl {

RacePrizes ReadRacePrizes(const nlohmann::json& record, const std::string& where) {
    RacePrizes p;
    if (!record.contains("prizes")) return p;
    const nlohmann::json& list = record.at("prizes");
    if (!list.is_array() || list.size() != p.cashByPlace.size())
        throw ContentError(where + ": \"prizes\" must list the cash for each of the 4 places (got " +
                           ContentValueShown(list) + ")");
    for (size_t k = 0; k < p.cashByPlace.size(); ++k)
        if (!ContentNumber(list[k], p.cashByPlace[k]) || p.cashByPlace[k] < 0)
            throw ContentError(where + ": \"prizes\" entry " + std::to_string(k) +
                               " must be a whole number from 0 up (got " + ContentValueShown(list[k]) + ")");
    return p;
}

// Every call pays again; the prizeWon check in UiManager::ShowFinal keeps it to one payment.
int PayRacePrize(const RacePrizes& prizes, int place) {
    if (place < 1 || place > static_cast<int>(prizes.cashByPlace.size())) return 0;
    const int prize = prizes.cashByPlace[place - 1];
    if (prize == 0) return 0;
    int added = 0;
    const bool kept = Prefs::Transaction([&] {
        const int cash = Prefs::GetInt("Cash");
        // The gain is measured, not assumed: with a prize of 500 and room for 200, added becomes
        // 200.
        added = wallet::Add("Cash", prize) - cash;  // a wallet at its top takes what fits
        return true;
    });
    // added may already be set here, so a failed write returns 0 explicitly.
    if (!kept) {
        LogError("race: the prize could not be stored");
        return 0;
    }
    return added;
}

}  // namespace nl
