#pragma once
// Units: the one place for conversion factors and for the texts of speeds and distances. The game
// computes and stores speeds in km/h and distances in km; a display multiplies by the player's
// mileMultiplier (kKilometres or kMiles) and shows the result in whole numbers or two decimals.
#include <string>

namespace nl {

// Angles: the engine's rotations are in degrees, the trigonometry in radians.
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

namespace units {

// Speeds.
constexpr float kKmhPerMps = 3.6f;
constexpr float kMphPerMps = 2.236936f;
constexpr float kMpsPerMph = 0.44704f;
constexpr float MpsToKmh(float metresPerSecond) { return metresPerSecond * kKmhPerMps; }
constexpr float KmhToMps(float kmh) { return kmh / kKmhPerMps; }

// The values of mileMultiplier: display value = km (or km/h) * mileMultiplier.
constexpr float kKilometres = 1.0f;
constexpr float kMiles = 0.621371f;  // miles per kilometre
constexpr float Shown(float kmOrKmh, float mileMultiplier) { return kmOrKmh * mileMultiplier; }

// How a speed becomes a whole number: to the nearest with halves to the even neighbour (2.5 gives 2),
// down, up, or toward zero (the race dashboard cuts the fraction off).
enum class Rounding { HalfEven, Down, Up, TowardZero };

// The size of a speed in display units (kmh * mileMultiplier) as a whole number without separators,
// padded with leading zeros to minDigits ("007"); a value that is not finite shows as 0.
std::string SpeedText(float kmh, float mileMultiplier, Rounding rounding = Rounding::HalfEven,
                      int minDigits = 1);

// A distance in display units (km * mileMultiplier) with the given decimals (halves to the even
// neighbour) and "," between thousands: 1234.567 km gives "1,234.57"; not finite shows as 0.
std::string DistanceText(float km, float mileMultiplier, int decimals = 2);

}  // namespace units
}  // namespace nl
