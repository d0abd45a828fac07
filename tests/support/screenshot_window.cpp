/*
 * Opens a real window for a test, runs game frames in it and reads the result back as pixels.
 * OpenScreenshotWindow comes first, then RunWindowFrames, then ShootWindow, which saves a PNG in
 * the artefact folder and decodes that same file.
 */
#include "support/screenshot_window.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/game_loop.h"

namespace nl::test {

std::string ArtefactDir() {
    const char* d = std::getenv("NIGHTLINE_ARTEFACTS");
    const std::filesystem::path dir =
        d && *d ? std::filesystem::path(d) : std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(dir);
    return dir.string();
}

Picture LoadPicture(const std::string& file) {
    Picture img;
    int n = 0;
    // The final 3 asks for three channels whatever the file holds, so px has w * h * 3 bytes.
    unsigned char* data = stbi_load(file.c_str(), &img.w, &img.h, &n, 3);
    if (!data) {
        ADD_FAILURE() << file << " cannot be read back";
        img.w = img.h = 0;
        return img;
    }
    img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
    stbi_image_free(data);
    return img;
}

// Skipping or failing returns only from this function and leaves backend null, so the caller must
// check before going on.
void OpenScreenshotWindow(std::unique_ptr<Backend>& backend, int width, int height, const std::string& title,
                          const std::string& xvfbEntry) {
    backend.reset();
    // Elsewhere SDL may still find an off-screen driver, whose GL driver memory the leak checker
    // would report.
    if (!std::getenv("NIGHTLINE_REQUIRE_DISPLAY")) GTEST_SKIP() << "run through " << xvfbEntry;
    std::string why;
    backend = CreateWindowBackend({width, height, false, title}, why);
    if (!backend) FAIL() << why;
}

void RunWindowFrames(Backend& backend, GameLoop& loop, int frames, int drawn) {
    for (int i = 0; i < frames; ++i) {
        backend.PollEvents();
        // Only the last drawn frames render: with 10 frames and 2 drawn, those are i = 8 and 9. A
        // negative value leaves loop.render as it was.
        if (drawn >= 0)
            loop.render = i >= frames - drawn
                              ? std::function<void(Scene&)>([&backend](Scene& s) { backend.Render(s); })
                              : nullptr;
        loop.Frame(1 / 60.0f);
    }
}

Picture ShootWindow(Backend& backend, const std::string& name) {
    const std::string file = ArtefactDir() + "/" + name + ".png";
    EXPECT_TRUE(backend.SaveScreenshot(file)) << file;
    return LoadPicture(file);
}

}  // namespace nl::test
