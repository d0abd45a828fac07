#include "engine/command_line.h"

#include <cstdlib>
#include <stdexcept>

namespace nl {

int CommandLine::GetInt(const std::string& name, int fallback) {
    if (!Has(name)) return fallback;
    const std::string v = Get(name);
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0')
        throw std::invalid_argument("--" + name + " must be a whole number (got \"" + v + "\")");
    return static_cast<int>(n);
}

}  // namespace nl
