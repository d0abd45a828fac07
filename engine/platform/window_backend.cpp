// The SDL2 window with an OpenGL context: device events into Input, the GL renderer, real frame times
// and screenshots of the last frame.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>  // mallopt
#endif

#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/platform/backend.h"
#include "engine/platform/screenshots.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/shader_cache_record.h"
#include "engine/render/texture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"

namespace nl {

namespace {

class WindowBackend : public Backend {
public:
    ~WindowBackend() override {
        Screenshots::capture = nullptr;
        onToggleFullscreen = nullptr;
        StopShaderCacheFiller();
        renderer_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(const WindowOptions& o, std::string& error) {
        // Without a display SDL may fall back to an invisible off-screen driver; a player would see
        // nothing, so that counts as no display unless it was asked for by name. A display that is
        // named but does not answer gets a second try (a virtual server may still be starting).
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool named = (x11 && *x11) || (wayland && *wayland);
        for (int attempt = 0;; ++attempt) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                error =
                    std::string("no display could be opened (") + SDL_GetError() + "); run with --headless";
                return false;
            }
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool invisible =
                driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                !(asked && std::strcmp(asked, driver) == 0);
            if (!invisible) break;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            if (named && attempt < 2) {
                SDL_Delay(250);
                continue;
            }
            error = named ? std::string("the display \"") + (x11 && *x11 ? x11 : wayland) +
                                "\" could not be opened; run with --headless"
                          : "no display found (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
            return false;
        }
        // NIGHTLINE_GLES=1 asks for an OpenGL ES 3.0 context (what phones have) on the desktop too.
        const char* gles = std::getenv("NIGHTLINE_GLES");
        es_ = gles && *gles == '1';
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es_ ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(o.width, 64), std::max(o.height, 64), flags);
        if (!window_) {
            error =
                std::string("the window could not be opened (") + SDL_GetError() + "); run with --headless";
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("no OpenGL ") + (es_ ? "ES 3.0" : "3.3") + " context (" + SDL_GetError() +
                    "); run with --headless";
            return false;
        }
        // Frames pace on the display where it can; a benchmark may switch that off.
        const char* vsync = std::getenv("NIGHTLINE_VSYNC");
        SDL_GL_SetSwapInterval(vsync && *vsync == '0' ? 0 : 1);
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->Init(es_, error)) {
            error = "the renderer could not start: " + error;
            return false;
        }
        Screen::fullScreen = o.fullscreen;
        UpdateScreenSize();
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            Screen::dpi = ddpi;
        Screenshots::capture = [this](const std::string& file) { return SaveScreenshot(file); };
        onToggleFullscreen = [this] { ToggleFullscreen(); };
        OpenInputDevices();
        last_ = Clock::now();
        return true;
    }

    bool PollEvents() override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                UpdateScreenSize();
            HandleSdlEvent(e);
        }
        UpdateDeviceAxes();
        return open;
    }

    void Render(Scene& scene) override {
        UpdateScreenSize();
        renderer_->Render(scene, Screen::width, Screen::height);
        SDL_GL_SwapWindow(window_);
        // Once the first frame is up, so that making the second context does not hold it back.
        if (!fillerStarted_) {
            fillerStarted_ = true;
            StartShaderCacheFiller();
        }
    }

    float FrameTime() override {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        if (first_) {
            first_ = false;
            return 1.0f / 60.0f;
        }
        // A stall (window drag, breakpoint) must not become one giant physics catch-up.
        return std::clamp(dt, 0.0f, 0.1f);
    }

    bool SaveScreenshot(const std::string& file) override {
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        Scene* scene = SceneManager::current();
        if (!scene || !renderer_->ReadFrame(*scene, w, h, px)) {
            LogError("screenshot " + file + ": no frame has been drawn yet");
            return false;
        }
        if (!WritePng(file, w, h, px)) {
            LogError("screenshot " + file + ": cannot be written");
            return false;
        }
        return true;
    }

    bool headless() const override { return false; }

private:
    using Clock = std::chrono::steady_clock;

    // A hidden window's context of the same kind, on its own thread, compiles every shader state into
    // the driver's cache from the first frame on (GlRenderer::FillShaderCache). Not when an earlier
    // start has filled it already (shader_cache_record.h). Without a second window or context (some
    // platforms allow one window only), or with NIGHTLINE_SHADER_FILLER=0, the renderer warms up on its
    // own.
    void StartShaderCacheFiller() {
        if (const char* off = std::getenv("NIGHTLINE_SHADER_FILLER"); off && *off == '0') return;
        if (cacheRecord_.Holds(renderer_->ShaderCacheKey())) return;
        fillerWindow_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!fillerWindow_) return;
        fillerContext_ = SDL_GL_CreateContext(fillerWindow_);
        SDL_GL_MakeCurrent(window_, context_);
        if (!fillerContext_) {
            SDL_DestroyWindow(fillerWindow_);
            fillerWindow_ = nullptr;
            return;
        }
        renderer_->FollowShaderCacheFiller(&fillerProgress_, &fillerReach_);
        // An SDL thread, so SDL frees what it keeps per thread (the current context) when it ends.
        filler_ = SDL_CreateThread(
            [](void* data) -> int {
                static_cast<WindowBackend*>(data)->FillShaderCache();
                return 0;
            },
            "nightline-shader-cache", this);
        if (!filler_) FillerDone();
    }

    void FillShaderCache() {
        if (SDL_GL_MakeCurrent(fillerWindow_, fillerContext_) == 0) {
            GlRenderer::FillShaderCache(es_, stopFiller_, fillerReach_, fillerProgress_, cacheRecord_);
            SDL_GL_MakeCurrent(fillerWindow_, nullptr);
        }
        FillerDone();
    }

    void FillerDone() {
        // Its compiled code is in the cache now; the context's own copy would only take memory.
        SDL_GL_DeleteContext(fillerContext_);
        fillerContext_ = nullptr;
        fillerProgress_.store(std::numeric_limits<int>::max());  // the window goes on alone
    }

    void StopShaderCacheFiller() {
        stopFiller_.store(true);
        if (filler_) SDL_WaitThread(filler_, nullptr);
        filler_ = nullptr;
        if (renderer_) renderer_->FollowShaderCacheFiller(nullptr, nullptr);
        if (fillerWindow_) SDL_DestroyWindow(fillerWindow_);
        fillerWindow_ = nullptr;
    }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w > 0 && h > 0) Screen::width = w, Screen::height = h;
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            Screen::fullScreen = !full;
            UpdateScreenSize();
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    ShaderCacheRecord cacheRecord_{ShaderCacheRecord::DefaultFile()};
    SDL_Window* fillerWindow_ = nullptr;
    SDL_GLContext fillerContext_ = nullptr;
    SDL_Thread* filler_ = nullptr;
    std::atomic<bool> stopFiller_{false};
    std::atomic<int> fillerProgress_{0};
    std::atomic<int> fillerReach_{-1};
    bool fillerStarted_ = false;
    bool es_ = false;
    bool first_ = true;
    Clock::time_point last_;
};

}  // namespace

namespace {
// A software GL driver builds each frame's commands in a megabyte or two of fresh blocks and frees them
// when the frame is shown. The C library hands free memory at the top of the heap back to the kernel
// past 128 KB, so every frame faulted those pages in again (about a millisecond of the garage's
// frame). Keeping up to 16 MB free at the top lets the next frame reuse them; the peak is the same.
void KeepFrameBuffersMapped() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}
}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string& error) {
    KeepFrameBuffersMapped();
    auto b = std::make_unique<WindowBackend>();
    if (!b->Open(options, error)) return nullptr;
    return b;
}

}  // namespace nl
