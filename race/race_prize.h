#pragma once
// What the race pays for each finishing place, paid once into the wallet when the player's final
// screen shows.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace nl {

struct RacePrizes {
    std::array<int, 4> cashByPlace{};  // cash for 1st, 2nd, 3rd and 4th
};

// The race record's "prizes": four whole numbers of cash from 0 up, best place first. A record
// without the field pays nothing; any other form is a content error naming where and the entry.
RacePrizes ReadRacePrizes(const nlohmann::json& record, const std::string& where);

// Adds the prize for place (1 to 4) to "Cash" in one store write, held at the stored type's top.
// Returns the cash added (0 for a place outside 1 to 4, or when the write failed, which is logged).
int PayRacePrize(const RacePrizes& prizes, int place);

}  // namespace nl
