// Units: the conversion factors the game relies on and the texts of speeds and distances.
#include <gtest/gtest.h>

#include <limits>

#include "engine/units.h"

namespace nl {
namespace {

// Compares conversions, speed texts and distance texts with tables of expected results. The unit
// arrives as a factor on kilometres, 1 for metric and kMiles for miles, and is applied before
// rounding. The texts differ in what they keep: speeds lose their sign and are padded with zeros,
// distances keep the sign and group thousands. Not-a-number gives a zero text in both.
TEST(Units, ConversionsKeepTheFactorsTheGameWasTunedWith) {
    EXPECT_EQ(units::MpsToKmh(10), 36.0f);
    EXPECT_EQ(units::KmhToMps(300), 300 / 3.6f);
    EXPECT_FLOAT_EQ(units::Shown(100, units::kMiles), 62.1371f);
    EXPECT_EQ(units::Shown(100, units::kKilometres), 100.0f);
    // 180 / pi from the float pi: the engine's angles are computed with it.
    EXPECT_EQ(kRad2Deg, 180.0f / 3.14159265358979f);
    EXPECT_FLOAT_EQ(90 * kDeg2Rad, 1.5707963f);
}

// Half-even sends 2.5 to 2 but 3.5 to 4. 100 km/h is 62.137 mph, so Up gives 63 and Down 62. The
// digit count is a minimum, so 100 still prints whole at 1, and infinity falls back to zeros.
TEST(Units, SpeedTextRoundsAsAskedInTheShownUnit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using R = units::Rounding;
    struct Case {
        float kmh, mile;
        R rounding;
        int digits;
        const char* text;
    };
    for (auto c : {Case{0, 1, R::HalfEven, 1, "0"},
                   {2.5f, 1, R::HalfEven, 1, "2"},
                   {3.5f, 1, R::HalfEven, 1, "4"},
                   {99.6f, 1, R::HalfEven, 1, "100"},
                   {100, units::kMiles, R::HalfEven, 1, "62"},
                   {-12.4f, 1, R::HalfEven, 1, "12"},
                   {nan, 1, R::HalfEven, 1, "0"},
                   {100, units::kMiles, R::Up, 1, "63"},
                   {100, units::kMiles, R::Down, 1, "62"},
                   {99.99f, 1, R::TowardZero, 3, "099"},
                   {7.9f, 1, R::TowardZero, 3, "007"},
                   {130, 1, R::TowardZero, 3, "130"},
                   {std::numeric_limits<float>::infinity(), 1, R::Up, 3, "000"}})
        EXPECT_EQ(units::SpeedText(c.kmh, c.mile, c.rounding, c.digits), c.text) << c.kmh << " x " << c.mile;
}

TEST(Units, DistanceTextGroupsThousandsWithTheAskedDecimals) {
    struct Case {
        float km, mile;
        int decimals;
        const char* text;
    };
    for (auto c : {Case{0, 1, 2, "0.00"},
                   {1234.567f, 1, 2, "1,234.57"},
                   {1000, units::kMiles, 2, "621.37"},
                   {1234567, 1, 0, "1,234,567"},
                   {2.5f, 1, 0, "2"},
                   {999.996f, 1, 2, "1,000.00"},
                   {-1500.25f, 1, 1, "-1,500.2"},
                   {-0.001f, 1, 2, "0.00"},
                   {std::numeric_limits<float>::quiet_NaN(), 1, 2, "0.00"}})
        EXPECT_EQ(units::DistanceText(c.km, c.mile, c.decimals), c.text) << c.km;
}

}  // namespace
}  // namespace nl
