#pragma once
// Mipmap levels made on the CPU. A software driver builds each level with a blit shader that it
// compiles first (over a tenth of a second on the first texture of the run, in the middle of a frame);
// averaging 2x2 texels here costs a few milliseconds for a 1024x1024 picture and works the same on
// every driver.
#include <cstdint>
#include <vector>

namespace nl {

// The next level of a picture of w x h texels of channels bytes each (RGBA: 4): max(1, w / 2) x
// max(1, h / 2), each texel the rounded mean of the 2x2 block above it (the last column or row of an
// odd size is left out, as the level's size leaves it out; a side of 1 is averaged along the other only).
std::vector<std::uint8_t> HalvePixels(const std::uint8_t* pixels, int w, int h, int channels, int& outW,
                                      int& outH);

}  // namespace nl
