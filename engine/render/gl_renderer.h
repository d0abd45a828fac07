#pragma once
// Draws a scene with OpenGL (3.3 core, restricted to what OpenGL ES 3.0 also has): lit and unlit
// materials, lights with a directional shadow map, projectors, particles, skid marks, lens flares,
// cameras in depth order with render targets and image effects, then the UI. Needs a current context.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nl {

class Scene;
class ShaderCacheRecord;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Loads the GL functions and sets up the GPU store; false with the reason in error. es selects the
    // OpenGL ES shader dialect. Shaders compile when a draw first needs them (gl_program.h).
    bool Init(bool es, std::string& error);
    // Fills the driver's shader cache with the programs in the states the window's scene can use (see
    // shader_warmer.h), on another thread with a second context of the same kind current and the
    // functions loaded by Init; returns when done or once stop is set, with progress counting the
    // steps done. It waits for reach, which the renderer that follows it sets after each frame. Done,
    // it notes in record that the cache holds that reach's programs.
    static void FillShaderCache(bool es, const std::atomic<bool>& stop, const std::atomic<int>& reach,
                                std::atomic<int>& progress, const ShaderCacheRecord& record);
    // The record's key for what a filler would compile after the last frame: this driver, these
    // programs and the reach of the scene's lights. Needs the context current.
    std::uint64_t ShaderCacheKey() const;
    // The window's own warm-up after the first frame follows such a filler's progress and tells it the
    // scene's reach (stored in *reach, -1 before); without one it warms on its own.
    void FollowShaderCacheFiller(const std::atomic<int>* progress, std::atomic<int>* reach);
    // Draws the scene onto the window's framebuffer of width x height pixels.
    void Render(Scene& scene, int width, int height);
    // The scene as the last frame showed it (drawn again off-screen at that size, so the window's
    // buffers are never read after a swap), rows bottom up (RGBA8); false before the first frame.
    bool ReadFrame(Scene& scene, int& width, int& height, std::vector<std::uint8_t>& pixels);
    // Draw calls and GL state changes of the last frame (for the benchmark and the docs).
    int drawCalls() const;
    int stateChanges() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nl
