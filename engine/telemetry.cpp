/*
 * Formats each added value as a CSV cell and appends it with its column name to two parallel
 * vectors, so equal indexes belong together.
 */
#include "engine/telemetry.h"

#include <cmath>
#include <cstdio>

namespace nl {

void Telemetry::Add(const std::string& column, const std::string& value) {
    columns_.push_back(column);
    // Keep CSV cells intact: quote a value that holds a separator or a quote.
    if (value.find_first_of(",\"\n") == std::string::npos) {
        values_.push_back(value);
    } else {
        std::string q = "\"";
        // Inner quotes are doubled: a"b becomes "a""b".
        for (char c : value) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        values_.push_back(q + "\"");
    }
}

void Telemetry::Add(const std::string& column, double value, int decimals) {
    char buf[64];
    if (value == 0) value = 0;  // no "-0.0000"
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // A tiny negative can still round to zero: -0.00001 prints as "-0.0000" and is cut to
    // "0.0000".
    if (s.find_first_not_of("-0.") == std::string::npos) s = s.substr(s[0] == '-' ? 1 : 0);
    columns_.push_back(column);
    values_.push_back(s);
}

void Telemetry::Add(const std::string& column, int value) {
    columns_.push_back(column);
    values_.push_back(std::to_string(value));
}

}  // namespace nl
