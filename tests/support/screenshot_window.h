#pragma once
// The window the screenshot tests draw in (Xvfb with Mesa's software GL in CI), stepping it, and the
// pictures they keep in the artefacts folder and read back.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/backend.h"

namespace nl {
class GameLoop;
}

namespace nl::test {

// Where the pictures are kept: NIGHTLINE_ARTEFACTS, or artefacts/ in the working folder.
std::string ArtefactDir();

// A picture read back from PNG, addressed with y up like the screen.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, rows as the file stores them (top first)
    const unsigned char* Px(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3]; }
};

// Reads a PNG; one that cannot be read fails the test and gives an empty picture.
Picture LoadPicture(const std::string& file);

// Opens the window at width x height into backend. The window tests run in their Xvfb entries of the
// suite (xvfbEntry), which set NIGHTLINE_REQUIRE_DISPLAY: elsewhere the test is skipped, there a
// missing display fails it. Either way backend stays empty, so the caller returns when it is.
void OpenScreenshotWindow(std::unique_ptr<Backend>& backend, int width, int height, const std::string& title,
                          const std::string& xvfbEntry);

// Steps frames of 1/60 s, reading the window's events, and draws only the last `drawn` of them (the
// game does not depend on drawing, so long runs stay quick); drawn < 0 leaves the loop's render as
// the caller set it.
void RunWindowFrames(Backend& backend, GameLoop& loop, int frames, int drawn = -1);

// Saves the window's last frame as name.png in ArtefactDir() (a failure fails the test) and reads it
// back.
Picture ShootWindow(Backend& backend, const std::string& name);

}  // namespace nl::test
