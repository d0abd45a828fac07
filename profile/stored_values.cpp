/*
 * Converts colours and text lists to and from the text form kept in the store. Both start with a
 * Base64 block whose first byte names the element type; a colour puts its floats in that block,
 * while a list puts the item lengths there and the items in clear after a bar. The decoders check
 * the structure before the type and report the result through a status.
 */
#include "profile/stored_values.h"

#include <cstdint>
#include <cstring>

#include "profile/base64.h"

namespace nl {

namespace {

constexpr uint8_t kFloatCode = 0;
constexpr uint8_t kStringCode = 3;

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

// Reads four little-endian bytes; the caller must make sure that at + 4 does not pass the end.
float GetFloat(const std::vector<uint8_t>& in, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(in[at + i]) << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Length in bytes of the UTF-8 sequence starting at s[i] and its UTF-16 length, or 0 when invalid.
size_t NextCodePoint(std::string_view s, size_t i, int& units) {
    auto b = static_cast<uint8_t>(s[i]);
    size_t len;
    uint32_t cp;
    if (b < 0x80) return units = 1, 1;
    if ((b & 0xE0) == 0xC0)
        len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        len = 4, cp = b & 0x07;
    else
        return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        auto c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point each length may carry: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong. Surrogates and values above 0x10FFFF are refused too.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16, so a four-byte sequence counts
    // as two units.
    units = cp >= 0x10000 ? 2 : 1;
    return len;
}

// UTF-16 length of a UTF-8 text, or -1 when it is not UTF-8.
long Utf16Length(std::string_view s) {
    long n = 0;
    for (size_t i = 0; i < s.size();) {
        int units = 0;
        size_t len = NextCodePoint(s, i, units);
        if (!len) return -1;
        n += units;
        i += len;
    }
    return n;
}

}  // namespace

std::string EncodeColor(const Color& c) {
    std::vector<uint8_t> bytes{kFloatCode};
    for (float f : {c.r, c.g, c.b, c.a}) PutFloat(bytes, f);
    return Base64Encode(bytes);
}

ColorDecode DecodeColor(std::string_view text) {
    ColorDecode out;
    auto bytes = Base64Decode(text);
    // One type byte plus whole floats: four floats make 17 bytes, and (17 - 1) % 4 is 0.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        out.status = DecodeStatus::Corrupt;
        return out;
    }
    if ((*bytes)[0] != kFloatCode) {
        out.status = DecodeStatus::WrongType;
        return out;
    }
    out.floats = static_cast<int>((bytes->size() - 1) / 4);
    if (out.floats >= 4)
        out.color = {GetFloat(*bytes, 1), GetFloat(*bytes, 5), GetFloat(*bytes, 9), GetFloat(*bytes, 13)};
    return out;
}

// Items "ab" and "é" give the header bytes 3, 2, 1 and the text AwIB|abé: é is two bytes long but
// one unit.
std::optional<std::string> EncodeStringArray(const std::vector<std::string>& items) {
    std::vector<uint8_t> header{kStringCode};
    std::string body;
    for (const auto& item : items) {
        long units = Utf16Length(item);
        if (units < 0 || units > 255) return std::nullopt;
        header.push_back(uint8_t(units));
        body += item;
    }
    return Base64Encode(header) + "|" + body;
}

StringArrayDecode DecodeStringArray(std::string_view text) {
    StringArrayDecode out;
    size_t bar = text.find('|');
    // A single byte already takes four Base64 characters, so a bar before position 4 cannot follow
    // a complete header. The first bar ends the header; later ones belong to the items.
    if (bar == std::string_view::npos || bar < 4) {
        out.status = DecodeStatus::Corrupt;
        return out;
    }
    auto header = Base64Decode(text.substr(0, bar));
    if (!header || header->empty()) {
        out.status = DecodeStatus::Corrupt;
        return out;
    }
    if ((*header)[0] != kStringCode) {
        out.status = DecodeStatus::WrongType;
        return out;
    }
    // Item lengths count UTF-16 code units; a cut inside a character or past the end is corrupt.
    size_t at = bar + 1;
    for (size_t k = 1; k < header->size(); ++k) {
        int want = (*header)[k];
        size_t start = at;
        while (want > 0) {
            int units = 0;
            size_t len = at < text.size() ? NextCodePoint(text, at, units) : 0;
            // A character of two units with only one left to read would straddle the item
            // boundary. Items decoded so far are dropped so that a corrupt list comes back empty.
            if (!len || units > want) {
                out.status = DecodeStatus::Corrupt;
                out.items.clear();
                return out;
            }
            want -= units;
            at += len;
        }
        out.items.emplace_back(text.substr(start, at - start));
    }
    return out;
}

}  // namespace nl
