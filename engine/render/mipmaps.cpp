/*
 * Halves a picture by averaging 2x2 blocks of texels channel by channel; a result fed back in with
 * the returned size gives the level after it.
 */
#include "engine/render/mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace nl {

std::vector<std::uint8_t> HalvePixels(const std::uint8_t* pixels, int w, int h, int channels, int& outW,
                                      int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<size_t>(outW) * outH * channels);
    // A side of 1 has no second texel, so its step is 0 and the same row or column counts twice.
    const int dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
    for (int y = 0; y < outH; ++y) {
        const std::uint8_t* row0 = pixels + static_cast<size_t>(y * 2) * w * channels;
        const std::uint8_t* row1 = pixels + static_cast<size_t>(y * 2 + dy) * w * channels;
        std::uint8_t* dst = out.data() + static_cast<size_t>(y) * outW * channels;
        for (int x = 0; x < outW; ++x) {
            const int a = x * 2 * channels, b = (x * 2 + dx) * channels;
            // Adding 2 before the division rounds to nearest: 1, 1, 1 and 0 sum to 3, and (3 + 2)
            // / 4 gives 1.
            for (int c = 0; c < channels; ++c)
                dst[x * channels + c] = static_cast<std::uint8_t>(
                    (row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace nl
