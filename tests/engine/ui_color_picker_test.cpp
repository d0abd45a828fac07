// The colour-picker pair: the hexcone conversion both ways, and the pickers' messages by pointer,
// nudge and broadcast.
#include "engine/ui/ui_color_picker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/ui_draw_list.h"

namespace nl {
namespace {

// Checks the colour conversion on known values and then the two pickers in a small scene. The
// strip and the square sit under one owner object: a press, drag or nudge sends a named message
// with a point up to the Host on it, and SendColorMessage carries a colour from the owner down to
// them. Positions are worked out for a 1280 x 720 screen, and a pointer change is seen when the
// next frame runs.
void ExpectNear(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

TEST(Hsb, TheHexconeCornersGreysAndAlphaConvertBothWays) {
    struct Case {
        Color rgb;
        Hsb hsb;
    };
    // Hue runs in sixths of a turn from red, brightness is the largest channel and saturation is
    // (largest - smallest) / largest. So 0.5, 0.25, 0.25 has brightness 0.5 and saturation 0.25 /
    // 0.5 = 0.5. Greys have no hue and black has no saturation either; both must come out as 0,
    // not as 0 / 0.
    for (const Case& c :
         {Case{{1, 0, 0, 1}, {0, 1, 1, 1}}, Case{{1, 1, 0, 1}, {1 / 6.0f, 1, 1, 1}},
          Case{{0, 1, 0, 0.5f}, {2 / 6.0f, 1, 1, 0.5f}}, Case{{0, 1, 1, 1}, {3 / 6.0f, 1, 1, 1}},
          Case{{0, 0, 1, 1}, {4 / 6.0f, 1, 1, 1}}, Case{{1, 0, 1, 1}, {5 / 6.0f, 1, 1, 1}},
          Case{{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f, 1}},
          Case{{0.4f, 0.4f, 0.4f, 0.2f}, {0, 0, 0.4f, 0.2f}}, Case{{0, 0, 0, 1}, {0, 0, 0, 1}}}) {
        // Names the colour in a failure, as the checks in ExpectNear report their own lines.
        SCOPED_TRACE(std::to_string(c.rgb.r) + " " + std::to_string(c.rgb.g) + " " + std::to_string(c.rgb.b));
        const Hsb h = Hsb::FromColor(c.rgb);
        EXPECT_NEAR(h.h, c.hsb.h, 1e-5f);
        EXPECT_NEAR(h.s, c.hsb.s, 1e-5f);
        EXPECT_NEAR(h.b, c.hsb.b, 1e-5f);
        EXPECT_EQ(h.a, c.hsb.a);
        ExpectNear(c.hsb.ToColor(), c.rgb);
    }
    // Hue 1 is red again; values outside 0 to 1 (or not numbers) give a colour, never garbage.
    ExpectNear(Hsb{1, 1, 1, 1}.ToColor(), {1, 0, 0, 1});
    // Brightness -1 is held at 0, which is black whatever the hue. A NaN that leaked through would
    // fail, since it is near nothing.
    ExpectNear(Hsb{NAN, 2, -1, 1}.ToColor(), {0, 0, 0, 1});
    // Fifteen hues from 0 to 0.98 reach all six sectors. Saturation stays above 0, as a grey could
    // not give its hue back.
    for (float hue = 0; hue < 1; hue += 0.07f) {
        const Hsb back = Hsb::FromColor(Hsb{hue, 0.6f, 0.8f, 1}.ToColor());
        EXPECT_NEAR(back.h, hue, 1e-5f);
        EXPECT_NEAR(back.s, 0.6f, 1e-5f);
    }
}

// Keeps what the pickers tell it.
class Host : public Component, public UiColorPickerHost {
public:
    std::vector<std::pair<std::string, Vec2>> got;
    void OnPickerMessage(const std::string& m, Vec2 v) override { got.emplace_back(m, v); }
};

class ColorPicker : public ::testing::Test {
protected:
    void SetUp() override {
        // At this height one layout unit is one pixel, so the sizes and offsets below can be read
        // as screen positions.
        Screen::width = 1280;
        Screen::height = 720;
        Time::Reset();
        loop.Reset();
        Input::Reset();
        SceneManager::RegisterBuilder("PickerTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("PickerTest");
        SceneObject* root = scene->CreateObject("Setter");
        host = root->AddComponent<Host>();
        strip = scene->CreateObject("Hue", root)->AddComponent<UiHueStrip>();
        strip->size = {400, 40};
        strip->offset = {0, 200};
        square = scene->CreateObject("Square", root)->AddComponent<UiSaturationBrightnessSquare>();
        square->size = {200, 200};
        // A child of the square, so its local position counts from the square's centre.
        square->thumb = scene->CreateObject("Thumb", square->gameObject);
        loop.Frame(1 / 60.f);
    }
    void TearDown() override {
        SceneManager::Unload();
        Input::Reset();
    }
    // Pointer only sets the input state; the frame lets the pickers see this phase before the next
    // one replaces it.
    void Touch(Vec2 at, TouchPhase phase) {
        Input::Pointer(0, at, phase);
        loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
    Host* host = nullptr;
    UiHueStrip* strip = nullptr;
    UiSaturationBrightnessSquare* square = nullptr;
};

TEST_F(ColorPicker, APressAndADragTellThePointUnderThePointerToTheOwner) {
    // The square fills 540..740 x 260..460 of a 1280 x 720 screen.
    Touch({590, 310}, TouchPhase::Began);
    // The press is at (590 - 540) / 200 = 0.25 across and (310 - 260) / 200 = 0.25 up.
    EXPECT_TRUE(square->dragging);
    Touch({740, 460}, TouchPhase::Moved);
    Touch({900, 100}, TouchPhase::Moved);  // beyond the square: held at its corner
    Touch({900, 100}, TouchPhase::Ended);
    EXPECT_FALSE(square->dragging);
    // One message for the press and one for each of the two moves; the release adds none.
    ASSERT_EQ(host->got.size(), 3u);
    EXPECT_EQ(host->got[0].first, "SetSaturationBrightness");
    EXPECT_NEAR(host->got[0].second.x, 0.25f, 1e-4f);
    EXPECT_NEAR(host->got[0].second.y, 0.25f, 1e-4f);
    EXPECT_EQ(host->got[1].second, (Vec2{1, 1}));
    EXPECT_EQ(host->got[2].second, (Vec2{1, 0}));
    // From the centre of a 200 wide square, (1 - 0.5) * 200 = 100 and (0 - 0.5) * 200 = -100.
    EXPECT_NEAR(square->thumb->transform.localPosition().x, 100, 1e-3f) << "the thumb follows";
    EXPECT_NEAR(square->thumb->transform.localPosition().y, -100, 1e-3f);

    host->got.clear();
    Touch({740, 560}, TouchPhase::Began);  // the strip: 440..840 at y 540..580
    Touch({740, 560}, TouchPhase::Ended);
    ASSERT_EQ(host->got.size(), 1u);
    EXPECT_EQ(host->got[0].first, "SetHue");
    // (740 - 440) / 400 = 0.75.
    EXPECT_NEAR(host->got[0].second.x, 0.75f, 1e-4f);

    host->got.clear();
    strip->Nudge({0.5f, 0});  // keys and controller: from 0.75, held at the end
    // Starts from the corner (1, 0) where the drag ended. Both nudges report at once, with no
    // frame between.
    square->Nudge({-0.25f, 0.5f});
    ASSERT_EQ(host->got.size(), 2u);
    EXPECT_EQ(host->got[0].second.x, 1);
    EXPECT_EQ(host->got[1].second, (Vec2{0.75f, 0.5f}));
}

TEST_F(ColorPicker, SetColorPlacesTheThumbsAndTheSquareDrawsInTheToldHue) {
    const Hsb c{0.5f, 0.25f, 0.75f, 1};
    SendColorMessage(scene->Find("Setter"), "SetColor", c);
    EXPECT_EQ(strip->hue, 0.5f);
    EXPECT_EQ(square->saturationBrightness, (Vec2{0.25f, 0.75f}));
    // (0.25 - 0.5) * 200 = -50 and (0.75 - 0.5) * 200 = 50.
    EXPECT_NEAR(square->thumb->transform.localPosition().x, -50, 1e-3f);
    EXPECT_NEAR(square->thumb->transform.localPosition().y, 50, 1e-3f);
    EXPECT_TRUE(host->got.empty()) << "placing the thumbs picks nothing";
    // A change of colour redraws the square's hue but leaves its thumb where the owner put it.
    SendColorMessage(scene->Find("Setter"), "OnColorChange", Hsb{1 / 3.0f, 1, 1, 1});
    EXPECT_EQ(square->saturationBrightness, (Vec2{0.25f, 0.75f}));
    const auto quads = BuildUiDrawList(*scene);
    const UiQuad* drawn = nullptr;
    // The pointer goes into quads, so the list has to outlive the checks on it.
    for (const UiQuad& q : quads)
        if (q.texture && q.texture->name == "saturation-brightness square") drawn = &q;
    ASSERT_NE(drawn, nullptr);
    // Texel 3 (top right) is the pure hue: green.
    EXPECT_EQ(drawn->texture->pixels[12], 0);
    // At four bytes a texel, texel 3 starts at byte 12, so this is its green. Hue 1/3 is green,
    // whatever saturation the thumb marks.
    EXPECT_EQ(drawn->texture->pixels[13], 255);
    EXPECT_EQ(drawn->texture->pixels[14], 0);
}

}  // namespace
}  // namespace nl
