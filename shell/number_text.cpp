#include "shell/number_text.h"

#include <algorithm>
#include <cmath>

namespace nl {

std::string WholeNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    const double rounded = std::clamp(std::nearbyint(value), -9e15, 9e15);
    long long n = static_cast<long long>(rounded);
    const bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace nl
