#pragma once
// Rounding of the progression formulas: nearest integer, halves to the even neighbour, in single
// precision; values beyond the int range saturate instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>

namespace nl::progression {

inline int RoundHalfEven(float v) {
    if (std::isnan(v)) return 0;
    float r = std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (r < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

inline int Saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace nl::progression
