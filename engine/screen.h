#pragma once
// The screen (window or headless surface) in pixels.
namespace nl {

struct Screen {
    static int width;
    static int height;
    static float dpi;
    static bool fullScreen;
    static float aspect() { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace nl
