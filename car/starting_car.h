#pragma once
// The profile's starting car and the set-up values a car gets when it becomes owned.
#include <string>

namespace nl {

class StockCarProperties;

// Writes the per-car set-up keys of one car (car ID + suffix) from its record; overwrites them.
void WriteCarSetUpValues(const StockCarProperties& scp);

// On a fresh profile ("GameStatus" 0) runs the first-run initialisation: the first-run settings, the
// starting car "010" owned and selected with its set-up values, then "GameStatus" 1 (written last, so a
// start cut short repeats it). Does nothing on a profile that has run it. Returns true when it ran.
bool EnsureStartingCar();

}  // namespace nl
