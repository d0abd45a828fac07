// Colour and text-list values: their exact stored text and every reading rule with its log line.
#include "profile/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "profile/base64.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// The bits are compared because -0.0f equals 0.0f and a NaN does not equal itself under ==.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(Base64, DecodesOnlyStrictStandardBase64) {
    EXPECT_EQ(Base64Encode({}), "");
    // These two bytes give the six-bit groups 62, 63 and 60, so both special characters of the
    // standard alphabet appear. The URL variant "Aw-_" is refused below.
    EXPECT_EQ(Base64Encode({0xfb, 0xff}), "+/8=");
    EXPECT_EQ(Base64Decode("+/8="), (std::vector<uint8_t>{0xfb, 0xff}));
    EXPECT_EQ(Base64Decode("AwMDAw=="), (std::vector<uint8_t>{3, 3, 3, 3}));
    EXPECT_EQ(Base64Decode(""), std::vector<uint8_t>{});
    for (const char* bad : {"A", "AwM", "Aw=", "A===", "====", "Aw= =", "Aw-_", " Aw==", "Aw==\n"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    EXPECT_FALSE(Base64Decode("Aw==Aw=="));  // padding only at the very end
    // Bits past the last byte must be zero: each byte string has one spelling.
    EXPECT_EQ(Base64Decode("AQ=="), std::vector<uint8_t>{1});
    EXPECT_EQ(Base64Decode("AAE="), (std::vector<uint8_t>{0, 1}));
    // In "AQ==" the Q is 010000: two bits finish the byte 1 and the other four are zero. In "AR=="
    // the R is 010001, so a bit is left over and the text is refused, though it would give the
    // same byte.
    for (const char* loose : {"AR==", "AB==", "AAF=", "AAH=", "+/9="})
        EXPECT_FALSE(Base64Decode(loose)) << loose;
}

TEST(ColorValue, IsStoredInTheSeventeenByteForm) {
    test::TempProfile profile;
    // One type byte, 0, comes before four little-endian floats: 1 + 4 * 4 = 17 bytes, or 24
    // characters. 1.0f is the bytes 00 00 80 3f.
    Prefs::SetColor("W", Color::White());
    EXPECT_EQ(Prefs::GetString("W"), "AAAAgD8AAIA/AACAPwAAgD8=");
    Prefs::SetColor("Z", Color::Clear());
    EXPECT_EQ(Prefs::GetString("Z"), "AAAAAAAAAAAAAAAAAAAAAAA=");
}

TEST(ColorValue, ReadsBackBitIdentical) {
    test::TempProfile profile;
    float denormal = std::numeric_limits<float>::denorm_min();
    // Values that a detour through decimal text or arithmetic could change: a negative zero, the
    // smallest denormal and a NaN with a payload.
    Color c{0.1f, -0.0f, denormal, std::nanf("7")};
    Prefs::SetColor("010CurrentBodyColor", c);
    profile.Reopen();
    Color r = Prefs::GetColor("010CurrentBodyColor");
    EXPECT_EQ(Bits(r.r), Bits(c.r));
    EXPECT_EQ(Bits(r.g), Bits(c.g));
    EXPECT_EQ(Bits(r.b), Bits(c.b));
    EXPECT_EQ(Bits(r.a), Bits(c.a));
}

TEST(ColorValue, ReadingRulesAndTheirLogLines) {
    test::TempProfile profile;
    struct Case {
        const char* stored;  // nullptr: key absent
        Color expected;
        const char* log;  // nullptr: no line
    };
    const std::string corrupt = "Corrupt preference file for K";
    // After the type byte the rest must divide into floats: 9 bytes leave two, too few for a
    // colour but no error, while 18 leave 17 bytes, which is corrupt. The row starting with "Aw"
    // has type 3, the string array's code. The longest row is 21 bytes, so it holds five floats.
    const Case cases[] = {
        {nullptr, Color::Clear(), nullptr},
        {"AAAAgD8AAIA/", Color::Clear(), nullptr},                      // 9 bytes: two floats
        {"AAAAgD8AAIA/AACAPwAAgD8A", Color::Clear(), corrupt.c_str()},  // 18 bytes
        {"AwAAgD8AAIA/AACAPwAAgD8=", Color::Clear(), "K is not a Float array"},
        {"AAAAgD4AAAA/AABAPwAAgD8AABBB", Color(0.25f, 0.5f, 0.75f, 1.0f),
         nullptr},                          // a fifth float is ignored
        {"AA==", Color::Clear(), nullptr},  // the type code alone
        {"", Color::Clear(), corrupt.c_str()},
        {"not base64!", Color::Clear(), corrupt.c_str()},
        {"AAAAgD8AAIA/AACAPwAAgD8", Color::Clear(), corrupt.c_str()},   // padding missing
        {"AAAAgD8AAIA/AACAPwAAgD9=", Color::Clear(), corrupt.c_str()},  // padding bits set
    };
    for (const auto& c : cases) {
        Prefs::Close();
        // Each row gets a new empty store, so the absent row cannot find a key left by another.
        Prefs::OpenInMemory();
        if (c.stored) Prefs::SetString("K", c.stored);
        LogCapture log;
        EXPECT_EQ(Prefs::GetColor("K"), c.expected) << (c.stored ? c.stored : "(absent)");
        // Compares the whole log, so a second line or an unexpected one fails as well.
        EXPECT_EQ(log.lines, c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{})
            << (c.stored ? c.stored : "(absent)");
        if (c.stored) {
            EXPECT_EQ(Prefs::GetString("K"), c.stored) << "a corrupt value stays as stored";
        }
    }
}

TEST(StringArray, HeaderCountsUtf16CodeUnitsAndItemsFollowTheFirstBar) {
    // The header is the type byte 3 and then one length byte for each item, here 3, 3, 3, 3. The
    // items follow without separators, so only the lengths can split them again.
    EXPECT_EQ(EncodeStringArray({"010", "020", "030"}), "AwMDAw==|010020030");
    // The header bytes are 3, 2, 3: the emoji takes two UTF-16 units and the x one, although the
    // emoji is four bytes in UTF-8.
    EXPECT_EQ(EncodeStringArray({"中文", "😀x"}), "AwID|中文😀x");
    EXPECT_EQ(EncodeStringArray({}), "Aw==|");
    // A length has to fit in one byte, so 255 is the longest item, and 256 makes the whole list
    // fail to encode.
    EXPECT_FALSE(EncodeStringArray({std::string(256, 'a')}));
}

TEST(StringArray, ReadingRulesAndTheirLogLines) {
    test::TempProfile profile;
    struct Case {
        std::string stored;  // "" with absent: key absent
        bool absent;
        std::vector<std::string> expected;
        const char* log;
    };
    const char* corrupt = "Corrupt preference file for L";
    // Only the first bar divides header from text, so items may contain bars themselves. Text
    // beyond the summed lengths is ignored, but too little is corrupt. "AAE=" decodes to 0, 1:
    // valid Base64 with the wrong type byte, hence its own log line.
    const Case cases[] = {
        {"", true, {}, nullptr},
        {"Aw==|", false, {}, nullptr},
        {"AwMDAw==|010020030", false, {"010", "020", "030"}, nullptr},
        {*EncodeStringArray({"a|b", "|", ""}), false, {"a|b", "|", ""}, nullptr},
        {"AwID|中文😀x", false, {"中文", "😀x"}, nullptr},
        {"AwMDAw==|010020030trailing", false, {"010", "020", "030"}, nullptr},
        {"AwM=|ab", false, {}, corrupt},   // one item of length 3, two characters
        {"AwE=|😀", false, {}, corrupt},    // a length that cuts a character in two
        {"AwM|abc", false, {}, corrupt},   // bar before position 4
        {"AwMDAw==", false, {}, corrupt},  // no bar at all
        {"", false, {}, corrupt},
        {"A*==|abc", false, {}, corrupt},            // header not Base64
        {"AwMDAx==|010020030", false, {}, corrupt},  // header's padding bits set
        {"AAE=|x", false, {}, "L is not a string array"},
    };
    for (const auto& c : cases) {
        Prefs::Close();
        Prefs::OpenInMemory();
        // A stored empty string is corrupt while a missing key is silently an empty list, so the
        // two need the flag to tell them apart.
        if (!c.absent) Prefs::SetString("L", c.stored);
        LogCapture log;
        EXPECT_EQ(Prefs::GetStringArray("L"), c.expected) << c.stored;
        EXPECT_EQ(log.lines, c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{})
            << c.stored;
    }
}

}  // namespace
}  // namespace nl
