// The window renderer under a real GL driver (Xvfb with Mesa llvmpipe in CI): the showcase scene at
// 1280x720 is read back and checked, and the frame is kept as a PNG next to the build.
#include <gtest/gtest.h>

#include <cmath>

#include "app/modules.h"
#include "car/car_meshes.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/platform/backend.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_showcase.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "support/screenshot_window.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Distance(const Rgb& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// A PNG read back, addressed with y up like the screen.
struct Image : test::Picture {
    Rgb At(int x, int y) const {
        const unsigned char* p = Px(x, y);
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    // Mean colour of a square window around (x, y).
    Rgb Mean(Vec3 c, int half = 4) const {
        Rgb s;
        int n = 0;
        for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
            for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                Rgb p = At(x, y);
                s.r += p.r, s.g += p.g, s.b += p.b, ++n;
            }
        return n ? Rgb{s.r / n, s.g / n, s.b / n} : s;
    }
    // Mean brightness step between horizontal neighbours: falls when the picture is blurred.
    float Sharpness() const {
        double sum = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 1; x < w; ++x) sum += std::fabs(At(x, y).g - At(x - 1, y).g);
        return static_cast<float>(sum / ((h / 2) * (w - 1)));
    }
    int CountBright(Vec2 lo, Vec2 hi, float level) const {
        int n = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int x = int(lo.x); x < int(hi.x); ++x) {
                Rgb p = At(x, y);
                n += (p.r + p.g + p.b) / 3 > level;
            }
        return n;
    }
};

class RenderScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        test::OpenScreenshotWindow(backend, 1280, 720, "Nightline render test", "render_screenshot_xvfb");
        if (!backend) return;
        SceneManager::RegisterBuilder("RenderScreenshotTest",
                                      [this](Scene& s) { show = BuildRenderShowcase(s); });
        Time::Reset();
        loop.Reset();
        loop.render = [this](Scene& s) { backend->Render(s); };
        scene = &SceneManager::LoadSceneNow("RenderScreenshotTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        backend.reset();
    }
    // Runs frames and reads the last one back through the PNG the game would write.
    Image Shoot(const std::string& name, int frames = 3) {
        test::RunWindowFrames(*backend, loop, frames);
        return {test::ShootWindow(*backend, name)};
    }
    Vec3 Pixel(const Vec3& world) const {
        return show.camera->GetComponent<Camera>()->WorldToScreenPoint(world);
    }

    std::unique_ptr<Backend> backend;
    GameLoop loop;
    Scene* scene = nullptr;
    RenderShowcase show;
};

TEST_F(RenderScreenshot, TheCarStandsOutFromTheGroundOfANightScene) {
    Image img = Shoot("render_showcase");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    EXPECT_EQ(Screen::width, 1280);
    // Not blank: the frame has many distinct brightness levels.
    std::vector<bool> seen(256);
    for (int y = 0; y < img.h; y += 7)
        for (int x = 0; x < img.w; x += 7) seen[static_cast<int>(img.At(x, y).g)] = true;
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 40);

    const Vec3 carSide = Pixel(show.car->transform.TransformPoint({-0.9f, 0.7f, 0.3f}));
    const Vec3 ground = Pixel({-2.5f, 0, 4.5f});
    ASSERT_GT(carSide.z, 0);
    const Rgb car = img.Mean(carSide), road = img.Mean(ground);
    EXPECT_GT(car.Distance(road), 40) << "car " << car.r << "," << car.g << "," << car.b << " road " << road.r
                                      << "," << road.g << "," << road.b;
    EXPECT_GT(car.r, 2 * car.g) << "red paint reads as red";
    // The night look: a dark sky at the top of the frame.
    Rgb sky = img.Mean({640, 710, 0});
    EXPECT_LT((sky.r + sky.g + sky.b) / 3, 40);
}

TEST_F(RenderScreenshot, PaintMetalAndChromeLookDifferentAndSharedPaintChangesEverywhere) {
    Image before = Shoot("render_finishes");
    Rgb f[3];
    for (int i = 0; i < 3; ++i) f[i] = before.Mean(Pixel(show.finishes[i]->transform.position()), 10);
    for (auto [a, b] : {std::pair{0, 1}, {0, 2}, {1, 2}})
        EXPECT_GT(f[a].Distance(f[b]), 12) << "finish " << a << " and " << b << " look alike";

    // Body and hood share one material: one change recolours both.
    show.paint->SetColor(Color{0.05f, 0.1f, 0.9f, 1});
    Image after = Shoot("render_repainted", 1);
    for (const char* part : {"Body", "Hood"}) {
        SceneObject* o = show.car->FindChild(part);
        ASSERT_TRUE(o) << part;
        Vec3 p = Pixel(o->transform.TransformPoint(std::string(part) == "Body" ? Vec3{-0.9f, 0, 0.3f}
                                                                               : Vec3{0, 0.04f, 0}));
        Rgb c = after.Mean(p, 2);
        EXPECT_GT(c.b, c.r) << part << " did not take the new paint";
    }
}

TEST_F(RenderScreenshot, BlurSoftensThePictureOnlyWhileEnabledWithASize) {
    // The finishes' labels are UI, drawn sharp over the blurred scene.
    for (const char* label : {"Paint Label", "Metal Label", "Chrome Label"})
        if (SceneObject* o = scene->Find(label)) o->SetActive(false);
    const float sharp = Shoot("render_sharp").Sharpness();
    auto* blur = show.camera->AddComponent<BlurEffect>();
    blur->blurSize = 0;
    EXPECT_NEAR(Shoot("render_blur0", 1).Sharpness(), sharp, sharp * 0.05f) << "size 0 draws sharp";
    blur->blurSize = 6;
    const float blurred = Shoot("render_blurred", 1).Sharpness();
    EXPECT_LT(blurred, sharp * 0.6f);
    blur->SetEnabled(false);
    EXPECT_NEAR(Shoot("render_unblurred", 1).Sharpness(), sharp, sharp * 0.05f);
}

TEST_F(RenderScreenshot, UiDrawsChineseGlyphsAndAStillFromAnOffscreenCamera) {
    ASSERT_FALSE(Font::FindFontFile().empty()) << "no UI font: install fonts-wqy-microhei";
    const Vec2 lo{440, 560}, hi{840, 660};
    const int before = Shoot("render_no_label").CountBright(lo, hi, 180);

    SceneObject* labelObj = scene->CreateObject("Label");
    auto* label = labelObj->AddComponent<UiLabel>();
    label->text = "车库 设置";
    label->fontSize = 64;
    label->size = {400, 100};
    label->offset = {0, 250};  // centre of the 1280x720 layout, 250 up: (640, 610)
    // A still of the scene in the lower left corner, drawn by a second camera into a texture.
    SceneObject* stillCam = scene->CreateObject("StillCamera");
    stillCam->transform.SetPosition(show.camera->transform.position());
    stillCam->transform.SetRotation(show.camera->transform.rotation());
    auto* still = stillCam->AddComponent<Camera>();
    still->renderToTexture = true;
    still->depth = -1;
    Shoot("render_still_warmup", 1);
    ASSERT_TRUE(still->targetTexture) << "the camera's picture exists after a frame";
    auto* pic = scene->CreateObject("Still")->AddComponent<UiTexture>();
    pic->mainTexture = still->targetTexture;
    pic->anchor = {0, 0};
    pic->pivot = {0, 0};
    pic->size = {320, 180};
    Image img = Shoot("render_ui");
    EXPECT_GT(img.CountBright(lo, hi, 180), before + 300) << "the label drew no glyphs";
    // The corner shows the scene at a quarter of its size: the red car where the main view has it.
    Vec3 car = Pixel(show.car->transform.TransformPoint({-0.9f, 0.7f, 0.3f}));
    Rgb inStill = img.Mean({car.x * 0.25f, car.y * 0.25f, 0}, 1);
    EXPECT_GT(inStill.r, 2 * inStill.g + 5) << "the offscreen camera's still is not shown";

    // Glyphs met later go into the atlas already on the GPU, which takes only their rows again.
    label->text = "驾驶 观看";
    EXPECT_GT(Shoot("render_ui_new_glyphs").CountBright(lo, hi, 180), before + 300)
        << "glyphs added to the atlas after its first upload do not show";

    // A camera shown small draws a smaller picture of the same view.
    still->targetScale = 0.5f;
    Rgb halfStill = Shoot("render_still_half").Mean({car.x * 0.25f, car.y * 0.25f, 0}, 1);
    EXPECT_EQ(still->targetTexture->width, 640);
    EXPECT_EQ(still->targetTexture->height, 360);
    EXPECT_GT(halfStill.r, 2 * halfStill.g + 5) << "the half-size still is not shown";
    // Once the camera is gone its picture is let go: the widget still holding it shows plain white.
    scene->Destroy(stillCam);
    Rgb gone = Shoot("render_still_gone").Mean({car.x * 0.25f, car.y * 0.25f, 0}, 1);
    EXPECT_GT(std::min({gone.r, gone.g, gone.b}), 240) << "a freed picture must not be sampled";
}

float Brightness(const Rgb& c) { return (c.r + c.g + c.b) / 3; }

// A game scene in the window at 1280x720 on a fresh profile, as `make run` shows it. Frames before the
// last few run without drawing, which the game does not depend on, so long runs stay quick.
class GameScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        test::OpenScreenshotWindow(backend, 1280, 720, "Nightline game screenshot test",
                                   "render_screenshot_xvfb");
        if (!backend) return;
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
    }
    void TearDown() override {
        Input::SetAxis("Vertical", 0);
        SceneManager::Unload();
        backend.reset();
    }
    void Load(const char* scene) { SceneManager::LoadSceneNow(scene); }
    void Run(int frames, int drawn = 3) { test::RunWindowFrames(*backend, loop, frames, drawn); }
    Image Shoot(const std::string& name) {
        Image img{test::ShootWindow(*backend, name)};
        EXPECT_EQ(img.w, 1280);
        EXPECT_EQ(img.h, 720);
        return img;
    }
    // The screen point of a world point under the scene's main camera; fails the test when off screen.
    Vec3 OnScreen(const Vec3& world, const char* what) {
        Camera* cam = Camera::main();
        EXPECT_TRUE(cam);
        if (!cam) return {};
        const Vec3 p = cam->WorldToScreenPoint(world);
        EXPECT_TRUE(p.z > 0 && p.x > 8 && p.x < 1272 && p.y > 8 && p.y < 712)
            << what << " is off screen at " << p.x << "," << p.y << "," << p.z;
        return p;
    }

    test::TempProfile profile;
    std::unique_ptr<Backend> backend;
    GameLoop loop;
};

// The arena car under its chase camera: in view, lit and unlike the ground. Its painted tail is
// judged: the rear window shows the dark cabin behind the glass, as a car's does at night.
TEST_F(GameScreenshot, ArenaCarFromTheChaseCameraIsLitAndStandsOutFromTheGround) {
    Load("Arena");
    Run(90, 90);
    Image img = Shoot("render_arena");
    ASSERT_TRUE(TheManager::carObject);
    const Transform& car = TheManager::carObject->transform;
    SceneObject* shell = TheManager::carObject->FindChild("Body/Shell");
    ASSERT_TRUE(shell);
    const CarBodyShape& shape = TheManager::carObject->FindChild("Body")->GetComponent<CarBody>()->shape;
    const LampLens lamp = TailLampLens(shape);
    const float lampY = (lamp.y0 + lamp.y1) * 0.5f, tailZ = -shape.length * 0.5f;
    const Vec3 carPx = OnScreen(shell->transform.TransformPoint({0, lampY, tailZ}), "the car's tail");
    const Vec3 groundPx = Camera::main()->WorldToScreenPoint(car.position() + car.right() * 6.0f);
    const Rgb body = img.Mean(carPx, 6), ground = img.Mean(groundPx, 6);
    EXPECT_GT(body.Distance(ground), 25) << "car " << body.r << "," << body.g << "," << body.b << " ground "
                                         << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(Brightness(body), 30) << "the car reads as a dark silhouette";
    std::vector<bool> seen(256);
    for (int y = 0; y < img.h; y += 5)
        for (int x = 0; x < img.w; x += 5) seen[static_cast<int>(img.At(x, y).r)] = true;
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 20) << "the frame is nearly blank";

    // The tail lamps read as lamps on the red paint: a lens brighter than the paint beside it, framed
    // by a bezel darker than the paint.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "left lamp" : "right lamp");
        const float lensX = side * (lamp.x0 + lamp.x1) * 0.5f;
        const Rgb lens =
            img.Mean(OnScreen(shell->transform.TransformPoint({lensX, lampY, lamp.z}), "a tail lamp"), 1);
        EXPECT_GT(lens.r, body.r + 50) << "lens " << lens.r << " paint " << body.r;
        EXPECT_GT(lens.r, 2 * lens.g) << "the lens is red";
        // The darkest point across the bezel under the lens.
        const Vec3 below =
            OnScreen(shell->transform.TransformPoint({lensX, lamp.y0 - kLampBezel * 0.5f, tailZ}), "a bezel");
        float bezel = 255;
        for (int dy = -2; dy <= 2; ++dy)
            bezel = std::min(bezel, Brightness(img.At(int(below.x), int(below.y) + dy)));
        EXPECT_LT(bezel, Brightness(body) * 0.6f) << "no dark frame round the lens: " << bezel;
    }
}

// Through the rear window the chase camera sees the cabin (seats, dark floor): hiding it changes what
// the glass shows (the road under the car, as the body leaves its deck to the cabin's floor).
TEST_F(GameScreenshot, ArenaCarShowsItsCabinThroughTheRearWindow) {
    Load("Arena");
    Run(90, 2);
    ASSERT_TRUE(TheManager::carObject);
    SceneObject* cabin = TheManager::carObject->FindChild("Body/Shell/Cabin");
    ASSERT_TRUE(cabin);
    const CarBodyShape& shape = TheManager::carObject->FindChild("Body")->GetComponent<CarBody>()->shape;
    const Glasshouse glass(shape);
    const float y = glass.waist + shape.cabinHeight * 0.35f;
    const Vec3 window = cabin->transform.TransformPoint({0, y, glass.BackAt(y)});
    const Image with = Shoot("render_arena_cabin");
    cabin->SetActive(false);
    Run(1, 1);
    const Image without = Shoot("render_arena_no_cabin");
    cabin->SetActive(true);
    const Vec3 px = OnScreen(window, "the rear window");
    const Rgb a = with.Mean(px, 3), b = without.Mean(px, 3);
    EXPECT_GT(a.Distance(b), 8) << "the rear window shows no cabin: " << a.r << "," << a.g << "," << a.b
                                << " (hidden " << b.r << "," << b.g << "," << b.b << ")";
    EXPECT_LT(a.r, a.g + 15) << "the rear window shows red paint, not a cabin";
}

// Seen from the side, a wheel is a solid disc: with the tyre and rim hidden, every point of the disc
// changes, so nothing behind showed through it.
TEST_F(GameScreenshot, ArenaCarWheelsAreSolidDiscsFromTheSide) {
    Load("Arena");
    Run(60, 1);
    ASSERT_TRUE(TheManager::carObject);
    const Transform& car = TheManager::carObject->transform;
    Transform* wheel = car.Find("Wheels/FL");
    ASSERT_TRUE(wheel);
    std::vector<MeshRenderer*> parts;
    for (const char* part : {"Tire", "Rim"}) {
        Transform* t = wheel->Find(part);
        ASSERT_TRUE(t) << part;
        parts.push_back(t->gameObject->GetComponent<MeshRenderer>());
        ASSERT_TRUE(parts.back()) << part;
    }
    // A camera drawn after the chase camera, beside the front left wheel, outside the car.
    SceneObject* side = SceneManager::current()->CreateObject("SideCamera");
    const Vec3 centre = wheel->position();
    side->transform.SetPosition(centre - car.right() * 3.5f + Vec3{0, 0.25f, 0} + car.forward() * 0.5f);
    side->transform.LookAt(centre);
    auto* cam = side->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->depth = 10;
    Run(2, 1);
    const Image with = Shoot("render_arena_wheel");
    for (auto* r : parts) r->SetEnabled(false);
    Run(1, 1);
    const Image without = Shoot("render_arena_wheel_hidden");
    for (auto* r : parts) r->SetEnabled(true);

    const float radius = 0.3f;  // inside the tyre's 0.31 m
    const Vec3 c = cam->WorldToScreenPoint(centre);
    const Vec3 edge = cam->WorldToScreenPoint(centre + car.up() * radius);
    const float pxRadius = (edge - c).Magnitude();
    ASSERT_GT(pxRadius, 30) << "the wheel is too small on screen to judge";
    int points = 0, changed = 0;
    for (float f = 0.05f; f < 0.95f; f += 0.1f)
        for (int k = 0; k < 24; ++k) {
            const float a = 2 * kPi * k / 24;
            const Vec3 p = c + Vec3{std::cos(a), std::sin(a), 0} * (f * pxRadius);
            ++points;
            changed += with.Mean(p, 1).Distance(without.Mean(p, 1)) > 6;
        }
    EXPECT_GE(changed, points * 95 / 100)
        << changed << " of " << points << " points of the wheel disc show what is behind the wheel";
}

}  // namespace
}  // namespace nl
