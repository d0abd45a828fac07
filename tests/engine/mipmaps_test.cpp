// The mip levels made on the CPU: sizes down to 1x1 and rounded means of the texels above.
#include "engine/render/mipmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nl {
namespace {

std::vector<std::uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<std::uint8_t> px;
    for (int v : values)
        px.insert(px.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                             static_cast<std::uint8_t>(v), 255});
    return px;
}

TEST(Mipmaps, LevelSizesFollowTheTextureRules) {
    struct Case {
        int w, h, nw, nh;
    };
    for (Case c :
         {Case{8, 8, 4, 4}, Case{5, 3, 2, 1}, Case{1, 6, 1, 3}, Case{7, 1, 3, 1}, Case{1, 1, 1, 1}}) {
        std::vector<std::uint8_t> px(static_cast<size_t>(c.w) * c.h * 4, 7);
        int nw = 0, nh = 0;
        const auto out = HalvePixels(px.data(), c.w, c.h, 4, nw, nh);
        EXPECT_EQ(nw, c.nw) << c.w << "x" << c.h;
        EXPECT_EQ(nh, c.nh) << c.w << "x" << c.h;
        ASSERT_EQ(out.size(), static_cast<size_t>(nw) * nh * 4);
        for (auto v : out) EXPECT_EQ(v, 7);  // a flat picture stays flat at every size
    }
}

TEST(Mipmaps, EachTexelIsTheRoundedMeanOfItsBlock) {
    // 4x2: blocks {0, 10 / 20, 30} and {100, 101 / 102, 104}.
    const auto px = Grey({0, 10, 100, 101, 20, 30, 102, 104});
    int nw = 0, nh = 0;
    const auto out = HalvePixels(px.data(), 4, 2, 4, nw, nh);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], 15);   // 60 / 4
    EXPECT_EQ(out[4], 102);  // 407 / 4 = 101.75, rounded
    EXPECT_EQ(out[3], 255);
    // A row of one: averaged along x only; the odd last texel is left out.
    const auto row = Grey({10, 20, 200});
    const auto half = HalvePixels(row.data(), 3, 1, 4, nw, nh);
    ASSERT_EQ(half.size(), 4u);
    EXPECT_EQ(half[0], 15);
    // One channel (coverage): the same means, one byte a texel.
    const std::vector<std::uint8_t> coverage = {0, 255, 255, 255, 10, 20, 30, 40};
    const auto c = HalvePixels(coverage.data(), 4, 2, 1, nw, nh);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], 71);   // (0 + 255 + 10 + 20) / 4 = 71.25
    EXPECT_EQ(c[1], 145);  // (255 + 255 + 30 + 40) / 4 = 145
}

}  // namespace
}  // namespace nl
