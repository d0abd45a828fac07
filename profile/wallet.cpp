#include "profile/wallet.h"

#include <limits>

#include "engine/log.h"
#include "profile/prefs.h"

namespace nl::wallet {

int HeldSum(const std::string& key, int value, int64_t delta) {
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
    // Beyond 2^33 either way the sum is past the int range whatever the value; holding delta there
    // keeps the sum inside 64 bits.
    constexpr int64_t kFar = int64_t{1} << 33;
    const int64_t sum = int64_t{value} + (delta > kFar ? kFar : delta < -kFar ? -kFar : delta);
    if (sum > kMost || sum < kLeast) {
        const int64_t held = sum > kMost ? kMost : kLeast;
        Log("\"" + key + "\": adding " + std::to_string(delta) + " to " + std::to_string(value) +
            " goes past the stored range; held at " + std::to_string(held));
        return static_cast<int>(held);
    }
    return static_cast<int>(sum);
}

int Add(const std::string& key, int64_t delta) {
    const int value = HeldSum(key, Prefs::GetInt(key), delta);
    Prefs::SetInt(key, value);
    return value;
}

}  // namespace nl::wallet
