#pragma once
// The two structured values kept as text in the store: colours and text lists (both Base64 forms).
// The decoders only classify; the Prefs readers write the log lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace nl {

enum class DecodeStatus {
    Ok,         // a value (a colour with fewer than four floats is Ok and reads (0, 0, 0, 0))
    Corrupt,    // logged as "Corrupt preference file for " + key
    WrongType,  // logged as key + " is not a Float array" / " is not a string array"
};

struct ColorDecode {
    DecodeStatus status = DecodeStatus::Ok;
    Color color;     // (0, 0, 0, 0) unless status is Ok and four floats were stored
    int floats = 0;  // how many floats the value holds
};

// Always 24 characters: Base64 of code 0 ("Float") and the four floats little-endian.
std::string EncodeColor(const Color& c);
ColorDecode DecodeColor(std::string_view text);

struct StringArrayDecode {
    DecodeStatus status = DecodeStatus::Ok;
    std::vector<std::string> items;  // empty unless status is Ok
};

// Base64 of code 3 ("String") and one length byte per item (UTF-16 code units), "|", the items.
// Nothing when an item is longer than 255 code units or is not UTF-8. Only tests and tools write lists.
std::optional<std::string> EncodeStringArray(const std::vector<std::string>& items);
StringArrayDecode DecodeStringArray(std::string_view text);

}  // namespace nl
