#pragma once
// Money, scores and distances as the screens show them: whole numbers with thousands separators.
#include <string>

namespace nl {

// Rounded to a whole number, halves to the even neighbour, with "," between thousands: 1234.5 gives
// "1,234", -25000 gives "-25,000". A value that is not finite shows as "0".
std::string WholeNumberText(double value);

}  // namespace nl
