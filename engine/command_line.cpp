/*
 * Reads an option as a strict int: an absent option gives the fallback, but an empty or malformed
 * value throws.
 */
#include "engine/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace nl {

int CommandLine::GetInt(const std::string& name, int fallback) {
    if (!Has(name)) return fallback;
    const std::string v = Get(name);
    char* end = nullptr;
    // strtoll reports overflow through errno and never resets it, so an old error would reject a
    // good number.
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || end != v.c_str() + v.size() || errno != 0 || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        throw std::invalid_argument("--" + name + " must be a whole number (got \"" + v + "\")");
    return static_cast<int>(n);
}

}  // namespace nl
