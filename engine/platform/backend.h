#pragma once
// What the frame loop runs on: a window (SDL2 + OpenGL) or nothing at all (headless: no window, no GPU,
// no sound device, a fixed frame time).
#include <memory>
#include <string>

namespace nl {

class Scene;

class Backend {
public:
    virtual ~Backend() = default;
    // Reads device events into Input; false once the user closed the window.
    virtual bool PollEvents() { return true; }
    virtual void Render(Scene& scene) {}
    // Length of the frame about to run, in unscaled seconds.
    virtual float FrameTime() { return 1.0f / 60.0f; }
    // Writes the last rendered frame as PNG; false (with a logged reason) when there is none.
    virtual bool SaveScreenshot(const std::string& file) { return false; }
    virtual bool headless() const { return true; }
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Nightline";
};

// The windowed backend; nullptr with a reason in error when no display can be opened.
std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string& error);

}  // namespace nl
