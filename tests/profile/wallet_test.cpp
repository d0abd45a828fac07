// Money arithmetic at the ends of the stored int range: held there with a log line, never wrapped.
#include "profile/wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// Checks that wallet sums stay within the int range while the amount added may be any 64-bit
// value. HeldSum is tried on bare numbers, and Add on a stored key in a temporary profile.
constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();
constexpr int64_t kFarUp = std::numeric_limits<int64_t>::max();
constexpr int64_t kFarDown = std::numeric_limits<int64_t>::min();

TEST(Wallet, SumsPastEitherEndAreHeldThereWithALogLineNamingTheKey) {
    struct Case {
        int value;
        int64_t delta;
        int sum;
        bool held;
    };
    // A sum that lands exactly on an end is not held: 2147483600 + 47 is kMost and logs nothing,
    // while + 100 would pass it by 53. From kLeast, adding 4294967295 reaches kMost exactly and
    // adding 1 << 32 is one too many.
    for (const Case& c :
         {Case{1230, 100, 1330, false}, Case{100, -100, 0, false}, Case{2147483600, 47, kMost, false},
          Case{2147483600, 100, kMost, true}, Case{kMost, 13, kMost, true},
          Case{kMost, -13, kMost - 13, false}, Case{-2147483600, -100, kLeast, true},
          Case{1000, kMost, kMost, true}, Case{kLeast, kFarUp, kMost, true},
          Case{kMost, kFarDown, kLeast, true}, Case{kLeast, int64_t{1} << 32, kMost, true},
          Case{kLeast, int64_t{kMost} - kLeast, kMost, false}}) {
        // A new capture for each case keeps an earlier case's log line from counting for this one.
        LogCapture log;
        EXPECT_EQ(wallet::HeldSum("Cash", c.value, c.delta), c.sum) << c.value << " + " << c.delta;
        EXPECT_EQ(log.Contains("\"Cash\": adding " + std::to_string(c.delta)), c.held)
            << c.value << " + " << c.delta;
    }
}

TEST(Wallet, AddWritesTheHeldSumBack) {
    test::TempProfile profile;
    Prefs::SetInt("Cash", 2147483600);
    EXPECT_EQ(wallet::Add("Cash", 100), kMost);
    EXPECT_EQ(wallet::Add("Cash", 13), kMost) << "a stunt bonus on a full wallet";
    // Reopening first makes the read below show what the profile kept.
    profile.Reopen();
    EXPECT_EQ(Prefs::GetInt("Cash"), kMost);
    EXPECT_EQ(wallet::Add("Diamond", -5), -5) << "an absent key counts from 0";
}

}  // namespace
}  // namespace nl
