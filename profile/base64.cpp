/*
 * Turns bytes into padded Base64 text and back, three bytes to four characters by way of a 24-bit
 * number. Whatever the encoder writes, the decoder reads back to the same bytes, the empty string
 * included.
 */
#include "profile/base64.h"

namespace nl {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // A lone byte 0x01 gives n = 0x010000, whose sextets are 0 and 16, then two pads: "AQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    // Looks at the last two characters only; an "=" further forward reaches Sextet, which has no
    // value for it. So "A===" counts as pad 2 and fails at its second character.
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            int v;
            if (c == '=' && last && j >= 4 - pad)
                v = 0;
            else if ((v = Sextet(c)) < 0)
                return std::nullopt;
            n = (n << 6) | uint32_t(v);
        }
        // The bits past the last byte must be zero: "AR==" and "AQ==" would both read as 0x01, and a
        // stored value has one spelling only.
        if (last && ((pad == 2 && (n & 0xffff) != 0) || (pad == 1 && (n & 0xff) != 0))) return std::nullopt;
        // Each pad drops one byte of the last group: "QUI=" yields 0x41 and 0x42, "AQ==" just
        // 0x01.
        out.push_back(uint8_t(n >> 16));
        if (!last || pad < 2) out.push_back(uint8_t(n >> 8));
        if (!last || pad < 1) out.push_back(uint8_t(n));
    }
    return out;
}

}  // namespace nl
