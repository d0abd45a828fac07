#pragma once
// The profile's starting car and the set-up values a car gets when it becomes owned.
#include <string>

namespace nl {

class StockCarProperties;

// The car every new profile starts with, and the one a broken selection falls back to.
inline constexpr const char* kStartingCarID = "010";

// A car is owned when the int key named by its ID reads exactly 1.
bool IsCarOwned(const std::string& carID);

// The selected car "CurrentCarID" when it names an owned car with a template; otherwise the starting
// car, with a log line naming the key and the stored value (which is left as it is).
std::string SelectedCarID();

// Writes the per-car set-up keys of one car (car ID + suffix) from its record; overwrites them.
void WriteCarSetUpValues(const StockCarProperties& scp);

// On a fresh profile ("GameStatus" 0) runs the first-run initialisation: the first-run settings, the
// starting car "010" owned and selected with its set-up values, then "GameStatus" 1 (written last, so a
// start cut short repeats it), all in one store transaction. Does nothing on a profile that has run it. Returns true when it ran.
bool EnsureStartingCar();

}  // namespace nl
