#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding) as the stored colour and text-list values use it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// Nothing for text that is not strict Base64: a length that is not a multiple of 4, a character
// outside the alphabet (whitespace included), "=" anywhere but the last one or two places, or padding
// whose unused bits are not zero (only the canonical spelling of each byte string is accepted).
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace nl
