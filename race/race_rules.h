#pragma once
// The race screen's rules as plain functions: the speed read-out, the ranking and the final text.
#include <array>
#include <string>

namespace nl {

// The speed read-out of the race display: kilometres per hour padded to three digits ("007", "045",
// "130"), miles per hour as a bare integer; "000" when standing or reversing.
std::string RaceSpeedText(float speed, bool mph);

// The player's race position from route progress: 1 + the opponents strictly ahead. An opponent level
// with the player does not count as ahead, so the grid reads 1st and a dead heat shares the place.
int RacePosition(float playerProgress, const std::array<float, 3>& opponentProgress);

// How far along the route a car stands, for ranking: its progress, plus how far it is ahead of (or,
// negative, behind) its progress point. On the grid every progress is 0; this still tells the order.
class TrackManager;
float RaceStanding(const TrackManager& tracker);

// "You finished 1st." .. "You finished 4th."; positions outside 1..4 read as 4th.
const char* FinishedText(int position);
// The id of the same text in the string tables, for the screen (the log keeps the English line).
const char* FinishedTextId(int position);

}  // namespace nl
