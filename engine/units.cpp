#include "engine/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nl::units {

std::string SpeedText(float kmh, float mileMultiplier, Rounding rounding, int minDigits) {
    const float shown = std::fabs(Shown(kmh, mileMultiplier));
    float whole = 0;
    if (std::isfinite(shown)) {
        switch (rounding) {
            case Rounding::HalfEven:
                // nearbyint rounds halves to the even neighbour under the default rounding mode.
                whole = std::nearbyint(shown);
                break;
            case Rounding::Down:
                whole = std::floor(shown);
                break;
            case Rounding::Up:
                whole = std::ceil(shown);
                break;
            case Rounding::TowardZero:
                whole = std::trunc(shown);
                break;
        }
    }
    std::string digits = std::to_string(static_cast<long long>(std::min(whole, 9e15f)));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

std::string DistanceText(float km, float mileMultiplier, int decimals) {
    double shown = static_cast<double>(Shown(km, mileMultiplier));
    if (!std::isfinite(shown)) shown = 0;
    shown = std::clamp(shown, -9e15, 9e15);
    decimals = std::clamp(decimals, 0, 6);
    // printf rounds the binary value to the nearest, halves to even, under the default rounding mode.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, shown);
    const std::string plain = buf;
    // A value that rounds to zero shows no sign.
    const bool negative = plain.front() == '-' && plain.find_first_not_of("-0.") != std::string::npos;
    const std::size_t start = plain.front() == '-' ? 1 : 0;
    const std::size_t point = std::min(plain.find('.'), plain.size());
    std::string text = negative ? "-" : "";
    for (std::size_t i = start; i < point; ++i) {
        if (i > start && (point - i) % 3 == 0) text += ',';
        text += plain[i];
    }
    text += plain.substr(point);
    return text;
}

}  // namespace nl::units
