#pragma once
// Numbers from content files, checked before they are converted: a whole-number field takes only whole
// numbers its type can hold (99999999999 is no int, 1e30 no level), a float field only values a float
// can hold. A plain get<int>() would truncate or wrap, and converting an out-of-range double is undefined.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace nl {

template <class T>
bool ContentNumber(const nlohmann::json& v, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!v.is_number()) return false;
    if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const uint64_t n = v.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(n);
            return true;
        }
        if (v.is_number_integer()) {
            const int64_t n = v.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    return false;
            } else {
                if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    n > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    return false;
            }
            out = static_cast<T>(n);
            return true;
        }
        // 3.0 is a whole number; 3.5 and 1e30 are not one an int holds.
        const double d = v.get<double>();
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);  // max + 1, exactly
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= end)
            return false;
        out = static_cast<T>(d);
        return true;
    } else {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(d);
        return true;
    }
}

// "a whole number from -2147483648 to 2147483647", "a number": what a field of type T takes.
template <class T>
std::string ContentNumberForm() {
    if constexpr (std::is_integral_v<T>)
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    else
        return "a number";
}

}  // namespace nl
