#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_functions.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/pass_timer.h"
#include "engine/render/post_effects.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/shader_cache_record.h"
#include "engine/render/shader_warmer.h"
#include "engine/render/shadow_pass.h"
#include "engine/render/texture.h"
#include "engine/render/ui_pass.h"
#include "engine/scene.h"

namespace nl {

namespace {
// The depth and face state every draw starts from. The window's context and the cache filler's share
// it, so the filler builds the driver's code under the same keys the window's draws look up.
void SetFrameDefaults(GlState& state) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    state.ForgetBindings();
}

// The window scene's reach as the filler reads it: -1 until a frame has been drawn.
int PackReach(LightReach r) { return (r.fewest * 16 + r.most) * 2 + (r.shadow ? 1 : 0); }
LightReach UnpackReach(int packed) { return {packed / 32, packed / 2 % 16, (packed & 1) != 0}; }

// What a filled driver cache holds code for: this driver (as the current context names it), these
// programs in this dialect, the warm-up's plan and the reach it covered.
std::uint64_t CacheKey(bool es, const ShaderWarmer& warmer, LightReach reach) {
    std::uint64_t h = HashText("nightline shader cache");
    for (unsigned name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(gl::GetString(name));
        h = HashText(text ? text : "?", h);
    }
    h ^= ShaderLibrary::SourceHash(es) * 31 + warmer.PlanHash();
    return HashText(std::to_string(PackReach(reach)), h);
}
}  // namespace

// The frame: the scene's lights once, then per camera in depth order a draw list built without GL and
// the passes that read it (shadow map, opaque, projectors, skid marks, transparent, particles, flares,
// image effects), then the UI.
struct GlRenderer::Impl {
    ShaderLibrary programs;
    GlState state;
    GpuStore store{state};
    GlContext gl{programs, state, store};
    DrawListBuilder builder;
    SceneLights lights;
    DrawList list;  // kept between cameras and frames so building it allocates nothing when steady
    ShadowPass shadow;
    ScenePass scenePass;
    OverlayPass overlay;
    PostEffects post;
    UiPass ui;
    PassTimer timer;
    ShaderWarmer warmer;
    const std::atomic<int>* filler = nullptr;  // steps the cache filler has done
    std::atomic<int>* fillerReach = nullptr;   // what it should warm: the reach of the last frame

    // The steps the window may warm: those the filler finished one step ago or more, since the driver
    // writes its cache on a thread of its own after the draw (a step taken at once would miss it).
    size_t FollowedSteps() const {
        if (!filler) return warmer.steps();
        const int done = filler->load();
        return done == std::numeric_limits<int>::max() ? warmer.steps()
                                                       : static_cast<size_t>(std::max(0, done - 1));
    }
    static constexpr double kWarmBudgetMs = 4;
    struct CameraTarget {
        GlTarget target;
        std::weak_ptr<Texture> picture;  // the camera's targetTexture, which the store maps to target
    };
    std::unordered_map<const Camera*, CameraTarget> cameraTargets;
    GlTarget frame;
    bool haveFrame = false;
    // The last drawn frame's light reach, taken as it is drawn: by the next frame the lights it
    // collected may be gone with their objects (a scene change, a removed lamp).
    LightReach lastReach{};
    const Scene* lastScene = nullptr;
    int frameCount = 0;
    int lastW = 0, lastH = 0;

    bool es = false;

    bool Init(bool es, std::string& error) {
        this->es = es;
        const char* timing = std::getenv("NIGHTLINE_RENDER_TIMING");
        timer.on = timing && *timing == '1';
        if (!gl::LoadFunctions(error)) return false;
        programs.Init(es);
        store.Init();
        post.Init(gl);
        ui.Init(gl);
        SetFrameDefaults(state);
        return true;
    }

    void RenderCamera(Scene& scene, Camera& cam, GlTarget& out, bool clearColor) {
        builder.Build(scene, lights, cam, out.w, out.h, list);
        scenePass.Prepare(gl, list);
        GlTarget* dest = post.Begin(gl, list, out);

        timer.Start();
        shadow.Draw(gl, list);
        timer.End(kShadowPass);
        state.BindTarget(dest, out.w, out.h);
        state.DepthWrite(true);
        const Color bg = cam.backgroundColor;
        gl::ClearColor(bg.r, bg.g, bg.b, 1);
        gl::Clear((clearColor || dest != &out ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);

        // Strictly nearer for opaque surfaces: where two lie in one plane (a pad over a road) the second
        // is not shaded again. Later passes draw over them with a polygon offset or no depth write.
        gl::DepthFunc(GL_LESS);
        scenePass.Draw(gl, list, false, shadow.depthTexture());
        gl::DepthFunc(GL_LEQUAL);
        timer.End(kOpaquePass);
        overlay.DrawProjectors(gl, list, scenePass);
        timer.End(kProjectorPass);
        overlay.DrawSkidMarks(gl, list);
        timer.End(kSkidPass);
        scenePass.Draw(gl, list, true, shadow.depthTexture());
        timer.End(kTransparentPass);
        overlay.DrawParticles(gl, list);
        timer.End(kParticlePass);
        overlay.DrawFlares(gl, list);
        timer.End(kFlarePass);
        state.DepthWrite(true);

        if (dest == &out) return;
        post.Finish(gl, list, out);
        timer.End(kEffectPass);
    }

    // Draws the scene into out (the window when out.fbo is 0).
    void Draw(Scene& scene, GlTarget& out) {
        const int w = out.w, h = out.h;
        lights.Collect(scene);
        std::vector<Camera*> cams = scene.FindComponents<Camera>();
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        bool screenCleared = false;
        size_t drawnTargets = 0;
        for (Camera* cam : cams) {
            if (cam->renderToTexture) {
                ++drawnTargets;
                CameraTarget& ct = cameraTargets[cam];
                GlTarget& t = ct.target;
                const float scale =
                    std::isfinite(cam->targetScale) ? std::clamp(cam->targetScale, 0.01f, 1.0f) : 1;
                const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
                const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
                store.MakeTarget(t, tw, th);
                if (!cam->targetTexture) cam->targetTexture = std::make_shared<Texture>();
                cam->targetTexture->name = cam->gameObject->name + " picture";
                cam->targetTexture->width = tw;
                cam->targetTexture->height = th;
                store.AdoptTargetTexture(cam->targetTexture, t.color);
                ct.picture = cam->targetTexture;
                RenderCamera(scene, *cam, t, true);
            } else {
                RenderCamera(scene, *cam, out, !screenCleared);
                screenCleared = true;
            }
        }
        // Every picture kept belongs to a camera drawn just now (the mirror while it is on): nothing to
        // look for. Otherwise some camera is switched off, gone or back on the screen.
        if (cameraTargets.size() > drawnTargets) FreeUnusedTargets(scene);
        state.BindTarget(&out, w, h);
        if (!screenCleared) {
            state.DepthWrite(true);
            gl::ClearColor(0, 0, 0, 1);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        timer.Start();
        ui.Draw(gl, scene, w, h);
        timer.End(kUiPass);
    }

    // A camera that is gone, or draws to the screen again, lets its picture go: a screen's worth of
    // colour and depth each. One switched off keeps it (the still under the pause screens is shown
    // while its camera rests).
    void FreeUnusedTargets(Scene& scene) {
        const std::vector<Camera*> all = scene.FindComponents<Camera>(true);
        for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
            const bool alive = std::find(all.begin(), all.end(), it->first) != all.end();
            if (alive && it->first->renderToTexture) {
                ++it;
                continue;
            }
            if (auto picture = it->second.picture.lock())
                store.AdoptTargetTexture(picture, 0);  // shows white
            store.FreeTarget(it->second.target);
            it = cameraTargets.erase(it);
        }
    }

    void Render(Scene& scene, int w, int h) {
        state.draws = state.changes = 0;
        // A material freed since the last frame may have left its address to a new one.
        state.ForgetMaterial();
        if (w <= 0 || h <= 0) return;
        if (++frameCount % 300 == 0) {
            store.Sweep();
            builder.Sweep();
        }
        // Straight onto the window: a copy through an off-screen picture costs a full-screen pass a
        // frame. Screenshots draw the scene again into that picture instead (Capture).
        // Once the first frame is up, the rest of the programs and states are built a few a frame.
        if (&scene != lastScene) LeaveLastScene(scene);
        if (haveFrame) {
            const LightReach reach = lastReach;
            if (!warmer.Done(reach))
                warmer.WarmSome(gl, shadow.depthTexture(), reach, kWarmBudgetMs, FollowedSteps());
        }
        GlTarget window;
        window.w = w, window.h = h;
        Draw(scene, window);
        lastReach = ReachOf(lights);
        lastScene = &scene;
        if (fillerReach) fillerReach->store(PackReach(lastReach));
        timer.FrameDone(state.draws);
        lastW = w, lastH = h;
        haveFrame = true;
    }

    // A new scene: the lit programs its lights can never ask for (the showroom's shadowed ones in the
    // city) and the GPU copies of what the last scene held are let go before its first frame builds
    // its own, so the driver's memory for the two does not add up.
    void LeaveLastScene(Scene& scene) {
        lights.Collect(scene);
        const LightReach reach = ReachOf(lights);
        gl::UseProgram(0);  // none of them may stay bound
        state.ForgetBindings();
        for (const ShaderWarmer::Step& step : warmer.plan())
            if (!ShaderWarmer::Uses(reach, step)) {
                programs.Release(step.slot);
                warmer.Forget(step.slot);
            }
        if (!reach.shadow) programs.Release(kDepthSlot);
        store.Sweep();
        builder.Sweep();
        lastReach = reach;
    }

    bool Capture(Scene& scene, std::vector<std::uint8_t>& pixels) {
        if (!haveFrame) return false;
        store.MakeTarget(frame, lastW, lastH);
        Draw(scene, frame);
        lastReach = ReachOf(lights);
        pixels.resize(static_cast<size_t>(frame.w) * frame.h * 4);
        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadPixels(0, 0, frame.w, frame.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        // The picture is opaque; alpha left by blending is not part of it.
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return true;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(bool es, std::string& error) { return impl_->Init(es, error); }

void GlRenderer::Render(Scene& scene, int width, int height) { impl_->Render(scene, width, height); }

void GlRenderer::FollowShaderCacheFiller(const std::atomic<int>* progress, std::atomic<int>* reach) {
    impl_->filler = progress;
    impl_->fillerReach = reach;
}

std::uint64_t GlRenderer::ShaderCacheKey() const {
    return CacheKey(impl_->es, impl_->warmer, impl_->lastReach);
}

void GlRenderer::FillShaderCache(bool es, const std::atomic<bool>& stop, const std::atomic<int>& reach,
                                 std::atomic<int>& progress, const ShaderCacheRecord& record) {
    ShaderLibrary programs;
    programs.Init(es, true);
    GlState state;
    GpuStore store{state};
    store.Init();
    GlContext gl{programs, state, store};
    GlTarget depth;  // a depth picture of the shadow map's kind on unit 1 (its size is not in the key)
    store.MakeTarget(depth, 16, 16, true);
    SetFrameDefaults(state);
    ShaderWarmer warmer(false);
    while (!stop.load()) {
        const int packed = reach.load();
        if (packed < 0) {  // the first scene is still loading
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const LightReach r = UnpackReach(packed);
        if (warmer.Done(r)) {
            record.Note(CacheKey(es, warmer, r));
            break;
        }
        warmer.WarmSome(gl, depth.depth, r, 0);
        progress.store(static_cast<int>(warmer.FirstCold(r)));
    }
}

bool GlRenderer::ReadFrame(Scene& scene, int& width, int& height, std::vector<std::uint8_t>& pixels) {
    if (!impl_->Capture(scene, pixels)) return false;
    width = impl_->frame.w;
    height = impl_->frame.h;
    return true;
}

int GlRenderer::drawCalls() const { return impl_->state.draws; }
int GlRenderer::stateChanges() const { return impl_->state.changes; }

}  // namespace nl
