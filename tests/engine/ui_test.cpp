// Widgets: anchoring across screen shapes, the draw list, pointer and script presses, Chinese text,
// fills, sliders and the scroll view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"

namespace nl {
namespace {

// Runs the widgets in an empty scene and checks what a player would see or cause: rectangles on
// the screen, the quads of the draw list, and the callbacks that presses and keys set off. A test
// builds its widgets, sets pointer or key state through Input and runs a frame so that the widgets
// react to it; layout and drawing can be asked for without a frame. Screen, Time and Input are
// shared by the whole process, so SetUp and TearDown put them back around each test. Positions are
// in pixels from the bottom left, and a widget without an offset sits in the middle, at 640, 360.
class Ui : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
        Time::Reset();
        loop.Reset();
        Input::Reset();
        SceneManager::RegisterBuilder("UiTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("UiTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        Input::Reset();
        // The scroll view test stops the clock and the anchoring test changes the screen, so both
        // are put back for whatever runs next.
        Time::timeScale = 1;
        Screen::width = 1280;
        Screen::height = 720;
    }
    // Makes a named object with one widget of type T. Without a parent it lies directly in the
    // scene; the scene owns it, so the pointer is good until the object is destroyed or the scene
    // unloaded.
    template <class T>
    T* Widget(const char* name, Vec2 size, SceneObject* parent = nullptr) {
        auto* w = scene->CreateObject(name, parent)->AddComponent<T>();
        w->size = size;
        return w;
    }
    // Press and release each get a frame of their own. Set together, the second would replace the
    // first before a button could see it.
    void Tap(Vec2 at) {
        Input::Pointer(0, at, TouchPhase::Began);
        loop.Frame(1 / 60.f);
        Input::Pointer(0, at, TouchPhase::Ended);
        loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Ui, AnchoredWidgetsKeepToTheirScreenEdgesOnEveryShape) {
    auto* corner = Widget<UiSprite>("corner", {100, 50});
    // Anchor and pivot at 1, 1 tie the widget's top right corner to the screen's, and the offset
    // then pulls it 10 units inwards.
    corner->anchor = {1, 1};
    corner->pivot = {1, 1};
    corner->offset = {-10, -10};
    auto* centre = Widget<UiSprite>("centre", {200, 100});
    struct Case {
        int w, h;
    };
    for (auto c : {Case{1280, 720}, {1024, 768}, {2400, 1080}, {640, 360}}) {
        // No frame follows the change, so screenRect has to work from the screen size of the
        // moment. On 640 x 360 a unit is half a pixel: the right edge lies at 640 - 5 = 635 and
        // the width is 50. On 2400 x 1080 it is one and a half: 2385 and 150.
        Screen::width = c.w;
        Screen::height = c.h;
        float px = c.h / 720.f;  // the layout keeps the reference height
        UiRectArea r = corner->screenRect();
        EXPECT_NEAR(r.max.x, c.w - 10 * px, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.max.y, c.h - 10 * px, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.size().x, 100 * px, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(centre->screenRect().center().x, c.w / 2.f, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(centre->screenRect().center().y, c.h / 2.f, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(Ui, PanelAlphaMultipliesIntoChildrenAndDepthOrdersTheList) {
    auto* panel = Widget<UiPanel>("panel", {400, 400});
    panel->alpha = 0.5f;
    auto* inner = Widget<UiPanel>("inner", {400, 400}, panel->gameObject);
    inner->alpha = 0.5f;
    // Made before the sprite called back but with the higher depth, so the order in the list can't
    // come from the order of creation.
    auto* front = Widget<UiSprite>("front", {10, 10}, inner->gameObject);
    front->depth = 5;
    front->color = {1, 0, 0, 0.8f};
    // Sits under the outer panel alone, so its alpha is halved once.
    auto* back = Widget<UiSprite>("back", {20, 20}, panel->gameObject);
    back->depth = 1;
    auto* hidden = Widget<UiSprite>("hidden", {30, 30});
    hidden->alpha = 0;

    auto quads = BuildUiDrawList(*scene);
    ASSERT_EQ(quads.size(), 2u) << "panels draw nothing, a fully transparent sprite is skipped";
    EXPECT_NEAR(quads[0].max.x - quads[0].min.x, 20, 1e-3f) << "lower depth first";
    EXPECT_NEAR(quads[0].color.a, 0.5f, 1e-5f);
    // 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(quads[1].color.a, 0.8f * 0.5f * 0.5f, 1e-5f) << "every panel above multiplies in";
    EXPECT_EQ(quads[1].color.r, 1);

    panel->gameObject->SetActive(false);
    EXPECT_TRUE(BuildUiDrawList(*scene).empty()) << "an inactive panel hides its children";
}

TEST_F(Ui, ButtonsAnswerThePointerAndTheScriptOnlyWhileEnabled) {
    struct Case {
        bool enabled, byPointer;
        int clicks;
    };
    // Pointer and script are both tried on an enabled and on a disabled button; the last number is
    // the clicks expected.
    for (auto c : {Case{true, true, 1}, {true, false, 1}, {false, true, 0}, {false, false, 0}}) {
        auto* sprite = Widget<UiSprite>("Buy", {200, 80});
        auto* button = sprite->gameObject->AddComponent<UiButton>();
        button->isEnabled = c.enabled;
        int clicks = 0, presses = 0, releases = 0;
        button->onClick.push_back([&] { ++clicks; });
        // The callback gets true for a press and false for a release.
        button->onPress.push_back([&](bool down) { ++(down ? presses : releases); });
        loop.Frame(1 / 60.f);
        if (c.byPointer)
            Tap({640, 360});
        else if (button->CanClick())
            button->Click();
        EXPECT_EQ(clicks, c.clicks) << "enabled " << c.enabled << " pointer " << c.byPointer;
        // Click from a script has to send one press and one release too, just as a tap does.
        EXPECT_EQ(presses, c.clicks);
        EXPECT_EQ(releases, c.clicks);
        EXPECT_EQ(sprite->color, c.enabled ? button->defaultColor : button->disabledColor);
        EXPECT_EQ(button->CanClick(), c.enabled);
        // The next case puts its button in the same spot, so this one has to be gone before the
        // next tap. It must also go before the counters its callbacks refer to. The zero-length
        // frame gives the loop a turn without moving time on.
        scene->Destroy(sprite->gameObject);
        loop.Frame(0);
    }
}

// A dialog enables or disables its buttons as it opens, often before their first frame: the fill they
// rest in is still the widget's own colour, never the state colour shown meanwhile.
TEST_F(Ui, ButtonsSwitchedBeforeTheirFirstFrameKeepTheirOwnColour) {
    const Color blue{0.1f, 0.45f, 0.9f, 0.95f};
    struct Case {
        const char* name;
        std::vector<bool> beforeStart;  // SetIsEnabled calls before the first frame
        bool enabledAfter;
    };
    for (const Case& c : {Case{"enabled", {true}, true}, Case{"disabled", {false}, false},
                          Case{"disabled then enabled", {false, true}, true},
                          Case{"enabled twice then disabled", {true, true, false}, false}}) {
        auto* sprite = Widget<UiSprite>("Start", {200, 80});
        sprite->color = blue;
        auto* button = sprite->gameObject->AddComponent<UiButton>();
        // These calls come before the button's first frame. If it took its resting colour from the
        // sprite only then, it could pick up the disabled colour as its own.
        for (bool on : c.beforeStart) button->SetIsEnabled(on);
        loop.Frame(1 / 60.f);
        EXPECT_EQ(button->defaultColor, blue) << c.name;
        EXPECT_EQ(sprite->color, c.enabledAfter ? blue : button->disabledColor) << c.name;
        // Has to repaint at once, as no frame runs before the check.
        button->SetIsEnabled(true);
        EXPECT_EQ(sprite->color, blue) << c.name << ": enabled again after the first frame";
        scene->Destroy(sprite->gameObject);
        loop.Frame(0);
    }
}

TEST_F(Ui, PointerGoesToTheTopmostButtonAndContentTargetsReachTheController) {
    // Stands in for a screen's controller: it puts itself in the scene and registers an operation
    // that a button can name in its data.
    struct Controller : Component {
        std::string got;
        // The scene's controller has to be set before a click, as the button knows the operation
        // by name alone.
        void Awake() override {
            scene().controller = this;
            RegisterOperation("BuyCarYes", [this](const std::string& arg) { got += "yes:" + arg; });
        }
    };
    scene->CreateObject("controller")->AddComponent<Controller>();
    // Covers 490 to 790 across and keeps the default depth, so the smaller button at depth 3 lies
    // over its middle.
    auto* under = Widget<UiSprite>("under", {300, 300});
    int underClicks = 0;
    under->gameObject->AddComponent<UiButton>()->onClick.push_back([&] { ++underClicks; });
    auto* top = Widget<UiSprite>("top", {100, 100});
    top->depth = 3;
    auto* topButton = top->gameObject->AddComponent<UiButton>();
    // The button's data as it would stand in a scene file. The argument is text, so 010 keeps its
    // leading zero, and a colour of three numbers gets alpha 1.
    nlohmann::json j = {{"onClick", {{"operation", "BuyCarYes"}, {"arg", "010"}}},
                        {"pressedColor", {1, 0, 0}}};
    topButton->Configure(ComponentData(j, "test", top->gameObject));
    loop.Frame(1 / 60.f);

    Input::Pointer(0, {640, 360}, TouchPhase::Began);
    loop.Frame(1 / 60.f);
    // Looked at between press and release, the one moment when the pressed state and its tint can
    // be seen.
    EXPECT_TRUE(topButton->pressed());
    EXPECT_EQ(top->color, (Color{1, 0, 0, 1})) << "pressed tint";
    Input::Pointer(0, {640, 360}, TouchPhase::Ended);
    loop.Frame(1 / 60.f);
    // The cast holds because Awake put this very Controller there.
    EXPECT_EQ(static_cast<Controller*>(scene->controller)->got, "yes:010");
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(top->color, topButton->defaultColor);

    // x = 760 is beyond the top button's right edge at 690 but short of 790, where the one below
    // ends.
    Tap({640 + 120, 360});  // outside the top button, inside the one below
    EXPECT_EQ(underClicks, 1);
    Input::Pointer(0, {640, 360}, TouchPhase::Began);
    loop.Frame(1 / 60.f);
    Input::Pointer(0, {1200, 700}, TouchPhase::Ended);  // released elsewhere: no click
    loop.Frame(1 / 60.f);
    // The text is appended to, so a second click would read yes:010yes:010.
    EXPECT_EQ(static_cast<Controller*>(scene->controller)->got, "yes:010");
}

// A shown dialog takes every pointer and key event: nothing behind it reacts until it closes, and
// back closes the dialog on top, not the screen behind it.
TEST_F(Ui, AnOpenDialogTakesThePointerTheScriptAndTheKeys) {
    struct KeyWatcher : Component {
        int backs = 0;
        // Escape and back in the same frame count once, as the two are joined before they are
        // added.
        void Update() override { backs += Input::GetKeyDown("escape") || Input::GetKeyDown("back"); }
    };
    auto* keys = scene->CreateObject("screen")->AddComponent<KeyWatcher>();
    // Fills the screen, so any tap would reach it if no dialog stood in the way.
    auto* behind = Widget<UiSprite>("Cars", {1280, 720});
    auto* behindButton = behind->gameObject->AddComponent<UiButton>();
    int behindClicks = 0, behindReleases = 0;
    behindButton->onClick.push_back([&] { ++behindClicks; });
    behindButton->onPress.push_back([&](bool down) { behindReleases += !down; });

    // Two dialogs: a welcome with one button at the centre, and a message opened over it later.
    std::vector<std::string> steps;
    // Builds a closed dialog: a full-screen panel with an Ok button, and MakeModal to give it a
    // back and an accept action. The steps land in one list, which shows both what ran and in
    // which order. Back closes the dialog; Ok and accept only note themselves, so the dialog stays
    // open after them.
    auto dialog = [&](const char* name, Vec2 buttonAt) {
        auto* root = Widget<UiPanel>(name, {1280, 720});
        auto* ok = Widget<UiSprite>("Ok", {200, 80}, root->gameObject);
        ok->offset = buttonAt;
        ok->depth = 5;
        ok->gameObject->AddComponent<UiButton>()->onClick.push_back(
            [&steps, name] { steps.push_back(std::string(name) + " ok"); });
        MakeModal(
            root->gameObject,
            [&steps, name, root] {
                steps.push_back(std::string(name) + " back");
                root->gameObject->SetActive(false);
            },
            [&steps, name] { steps.push_back(std::string(name) + " accept"); });
        // Hidden once built, so a dialog counts as opened when the test makes it active.
        root->gameObject->SetActive(false);
        return root->gameObject;
    };
    SceneObject* welcome = dialog("welcome", {0, 0});
    // Its button lies at y = 360 - 200 = 160, so a tap in the middle of the screen misses it and
    // would hit the welcome's button if that were still reachable.
    SceneObject* message = dialog("message", {0, -200});
    loop.Frame(1 / 60.f);

    // A finger already on the screen behind when the dialog opens: its release arrives, its click not.
    Input::Pointer(0, {100, 100}, TouchPhase::Began);
    // The button behind has to take the press before the dialog opens, or there would be no
    // release to deliver.
    loop.Frame(1 / 60.f);
    welcome->SetActive(true);
    Input::Pointer(0, {100, 100}, TouchPhase::Ended);
    loop.Frame(1 / 60.f);
    // Without the release the button would stay pressed behind the dialog.
    EXPECT_EQ(behindReleases, 1);
    EXPECT_EQ(behindClicks, 0) << "a click behind an open dialog";

    Tap({100, 100});  // on the screen behind, outside the dialog's button
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(behindButton->CanClick()) << "a script clicks only what a finger could";
    Tap({640, 360});
    EXPECT_EQ(steps, (std::vector<std::string>{"welcome ok"}));

    // The welcome stays open below. Both Ok buttons have depth 5, so depth does not tell which
    // dialog is on top.
    message->SetActive(true);
    loop.Frame(1 / 60.f);
    Tap({640, 360});  // the welcome's button, now under the message
    // Return runs the accept action of the top dialog, which leaves it open for the back key that
    // follows.
    Input::SetKey("return", true);
    loop.Frame(1 / 60.f);
    Input::SetKey("return", false);
    Input::SetKey("escape", true);
    // Both names for back go down in one frame and must give one step. The message closes in that
    // frame, and the same keys must not go on to close the welcome as well.
    Input::SetKey("back", true);
    loop.Frame(1 / 60.f);
    Input::SetKey("escape", false);
    Input::SetKey("back", false);
    // A frame with the keys up, so that the next escape is a new press.
    loop.Frame(1 / 60.f);
    EXPECT_EQ(steps, (std::vector<std::string>{"welcome ok", "message accept", "message back"}))
        << "the dialog opened last is on top";
    EXPECT_EQ(keys->backs, 0) << "the screen behind saw the dialog's back key";

    Input::SetKey("escape", true);
    loop.Frame(1 / 60.f);
    Input::SetKey("escape", false);
    EXPECT_EQ(steps.back(), "welcome back");
    // The frame that closes the last dialog must not hand its key to the screen behind either.
    EXPECT_EQ(keys->backs, 0);

    // Closed: the screen behind takes the pointer, the script and the keys again.
    Tap({100, 100});
    EXPECT_EQ(behindClicks, 1);
    EXPECT_TRUE(behindButton->CanClick());
    // Escape was let go before the tap, so this is a fresh press and GetKeyDown reports it.
    Input::SetKey("escape", true);
    loop.Frame(1 / 60.f);
    EXPECT_EQ(keys->backs, 1);
}

TEST_F(Ui, ChineseLabelDrawsGlyphsFromTheAtlas) {
    // Stops here with the reason if the machine has no usable font, before the checks on glyphs
    // fail one by one.
    ASSERT_NE(Font::Default(), nullptr) << "needs fonts-wqy-microhei (or NIGHTLINE_FONT)";
    auto* label = Widget<UiLabel>("title", {400, 60});
    label->text = "车库 OK";
    label->fontSize = 40;
    label->color = {1, 1, 0, 1};
    auto quads = BuildUiDrawList(*scene);
    ASSERT_EQ(quads.size(), 4u) << "two Chinese glyphs and two Latin ones; the space draws nothing";
    for (const auto& q : quads) {
        ASSERT_TRUE(q.texture);
        const Texture& t = *q.texture;
        int covered = 0;
        // Goes through the glyph's cell in the atlas: texture coordinates run from 0 to 1, so they
        // are scaled by the atlas size. The last channel of a texel is its coverage, and more than
        // half counts as ink.
        for (int y = static_cast<int>(q.uvMin.y * t.height); y < static_cast<int>(q.uvMax.y * t.height); ++y)
            for (int x = static_cast<int>(q.uvMin.x * t.width); x < static_cast<int>(q.uvMax.x * t.width);
                 ++x)
                covered +=
                    t.pixels[(static_cast<size_t>(y) * t.width + x) * t.channels + t.channels - 1] > 128;
        // More than a few stray texels, so an empty cell can't pass.
        EXPECT_GT(covered, 20) << "glyph cell has ink";
        EXPECT_EQ(q.color, label->color);
        EXPECT_GT(q.min.x, label->screenRect().min.x);
        EXPECT_LT(q.max.x, label->screenRect().max.x);
    }
    // Neighbouring cells may overlap by up to a pixel.
    EXPECT_LT(quads[0].max.x, quads[1].min.x + 1) << "left to right";
    Vec2 printed = label->printedSize();
    // Two Chinese glyphs at size 40 should take at least 30 each.
    EXPECT_GT(printed.x, 2 * 30);
    // Quads hold the drawn shapes and not the full advance of the letters, so the middle may be
    // off by a tenth of the width.
    EXPECT_NEAR((quads.front().min.x + quads.back().max.x) / 2, 640, printed.x * 0.1f) << "centred";
}

// The atlas starts a quarter high and doubles when full: every glyph already made must still read its
// own texels, and only a full square atlas starts over.
TEST_F(Ui, TheGlyphAtlasGrowsWithoutMovingItsGlyphsThenStartsOverWhenSquare) {
    ASSERT_NE(Font::Default(), nullptr) << "needs fonts-wqy-microhei (or NIGHTLINE_FONT)";
    // A font object of its own from the same file. The shared one may already hold glyphs from
    // other tests, and then the heights below could not be foretold.
    Font font(Font::Default()->file());
    // Taken once and read after growing, so the font has to enlarge this same texture and not swap
    // it for another.
    const Texture& atlas = *font.atlas();
    ASSERT_EQ(atlas.height, Font::kAtlasFirstHeight);
    // Copies a glyph's cell out of the atlas at its present size. Coordinates are rounded, as a
    // product such as 63.9999 cut down to 63 would shift the cell by a row. The atlas has one byte
    // a texel.
    const auto texels = [&](const Font::Glyph& g) {
        std::vector<std::uint8_t> cell;
        for (int y = std::lround(g.uvMin.y * atlas.height); y < std::lround(g.uvMax.y * atlas.height); ++y)
            for (int x = std::lround(g.uvMin.x * atlas.width); x < std::lround(g.uvMax.x * atlas.width); ++x)
                cell.push_back(atlas.pixels[static_cast<size_t>(y) * atlas.width + x]);
        return cell;
    };
    // The glyph is kept by reference while many more are added, so it has to stay in place and
    // have its coordinates updated. Row 64 of 256 is 0.25, but in an atlas of 512 the same row is
    // 0.125.
    const Font::Glyph& first = font.GetGlyph(U'车', 40);
    const std::vector<std::uint8_t> before = texels(first);
    // Makes sure there is ink to compare; two blank cells would be equal as well.
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](std::uint8_t v) { return v > 128; }), 20);

    std::vector<int> heights;
    // The first of the common Chinese characters in Unicode, with thousands more behind it to fill
    // the atlas.
    char32_t cp = 0x4E00;
    // Asks for new large glyphs until the generation has changed three times, noting the height
    // after each change.
    for (unsigned generation = font.generation(); heights.size() < 3; ++cp) {
        font.GetGlyph(cp, 128);
        if (font.generation() != generation) {
            generation = font.generation();
            heights.push_back(atlas.height);
            // Compared after the first growth; the last change clears the atlas, and the first
            // glyph's cell goes with it.
            if (heights.size() == 1) {
                EXPECT_EQ(texels(first), before) << "the first glyph reads the same texels after growing";
                EXPECT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * atlas.height);
            }
        }
    }
    // The third change leaves the height as it was, which tells starting over from growing.
    EXPECT_EQ(heights, (std::vector<int>{512, 1024, 1024})) << "doubled twice, then cleared at its full size";
    EXPECT_EQ(atlas.width, Font::kAtlasSize);
}

TEST_F(Ui, Utf8DecodingSurvivesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("车A"), (std::u32string{U'车', U'A'}));
    // The first two of the three bytes of 车. Each stray byte gives a replacement character of its
    // own, not one for the pair.
    EXPECT_EQ(DecodeUtf8("\xE8\xBD"), (std::u32string{0xFFFD, 0xFFFD})) << "truncated sequence";
    // 0xFF can't occur in UTF-8, and the letter after it must still be read.
    EXPECT_EQ(DecodeUtf8("a\xFFz"), (std::u32string{U'a', 0xFFFD, U'z'}));
}

TEST_F(Ui, FilledSpritesCoverTheirShare) {
    struct Case {
        UiFill fill;
        float amount, share;
    };
    // Pairs an amount with the share of the 160 x 160 sprite that should be covered. The last
    // case, an amount of 0, must cover nothing.
    for (auto c : {Case{UiFill::Horizontal, 0.3f, 0.3f},
                   {UiFill::Vertical, 0.6f, 0.6f},
                   {UiFill::Radial, 0.25f, 0.25f},
                   {UiFill::Radial, 0.5f, 0.5f},
                   {UiFill::Radial, 0, 0}}) {
        auto* s = Widget<UiSprite>("fill", {160, 160});
        s->fillType = c.fill;
        s->fillAmount = c.amount;
        UiRectArea r = s->screenRect();
        // Areas are added up over the quads, so a round fill may be pieced together from many; the
        // 0.03 allowed below leaves room for its stepped edge.
        float area = 0;
        for (const auto& q : BuildUiDrawList(*scene)) {
            area += (q.max.x - q.min.x) * (q.max.y - q.min.y);
            // At a quarter the covered part must lie right of the middle and above it, which fixes
            // both where the turn starts and which way it goes.
            if (c.fill == UiFill::Radial && c.amount == 0.25f) {
                EXPECT_GE(q.min.x, r.center().x - 0.01f)
                    << "a quarter turn clockwise from the top is top right";
                EXPECT_GE(q.min.y, r.center().y - 0.01f);
            }
        }
        EXPECT_NEAR(area / (160 * 160), c.share, 0.03f) << static_cast<int>(c.fill) << " " << c.amount;
        scene->Destroy(s->gameObject);
        loop.Frame(0);
    }
}

// A sprite draws turned by its object's rotation about the screen axis and tipped (foreshortened)
// by one about x, both round its pivot point; its rectangle for the pointer stays as laid out.
TEST_F(Ui, SpritesDrawTurnedAndTippedAboutTheirPivot) {
    // Works out a quad's corners from its middle and its own right and up directions, starting at
    // the bottom left and going round by the bottom right and top right to the top left.
    auto corners = [](const UiQuad& q) {
        const Vec2 mid = (q.min + q.max) * 0.5f, half = (q.max - q.min) * 0.5f;
        return std::array<Vec2, 4>{
            mid - q.right * half.x - q.up * half.y, mid + q.right * half.x - q.up * half.y,
            mid + q.right * half.x + q.up * half.y, mid - q.right * half.x + q.up * half.y};
    };
    auto* s = Widget<UiSprite>("pedal", {100, 200});
    s->pivot = {0.5f, 0};  // stands on its lower edge, in the middle of the screen
    // Kept to compare at the end: 590 to 690 across and 360 to 560 up.
    const UiRectArea laid = s->screenRect();
    auto quads = BuildUiDrawList(*scene);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].axisAligned());

    s->transform->SetLocalEulerAngles({0, 0, -90});  // a quarter turn clockwise
    quads = BuildUiDrawList(*scene);
    ASSERT_EQ(quads.size(), 1u);
    // The turn takes an offset x, y from the foot to y, -x. The bottom left corner at -50, 0 goes
    // to 0, 50 and the top right one at 50, 200 goes to 200, -50.
    auto c = corners(quads[0]);
    const Vec2 foot{640, 360};
    EXPECT_NEAR(c[0].x, foot.x, 0.01f) << "the bottom left corner turns round the foot to the top";
    EXPECT_NEAR(c[0].y, foot.y + 50, 0.01f);
    EXPECT_NEAR(c[2].x, foot.x + 200, 0.01f) << "the top right corner ends right of the foot";
    EXPECT_NEAR(c[2].y, foot.y - 50, 0.01f);

    s->transform->SetLocalEulerAngles({60, 0, 0});  // tipped back: half as tall, foot in place
    c = corners(BuildUiDrawList(*scene)[0]);
    EXPECT_NEAR(c[0].y, foot.y, 0.01f);
    // The cosine of 60 degrees is 0.5, so 200 becomes 100; the width is untouched.
    EXPECT_NEAR(c[3].y, foot.y + 100, 0.01f);
    EXPECT_NEAR(c[1].x - c[0].x, 100, 0.01f);
    EXPECT_EQ(s->screenRect().min, laid.min);
    EXPECT_EQ(s->screenRect().max, laid.max);
}

TEST_F(Ui, SliderFollowsThePointerAndReportsChanges) {
    // Covers 440 to 840 across, which is what the pointer positions below are measured against.
    auto* track = Widget<UiSprite>("track", {400, 40});
    auto* fg = Widget<UiSprite>("fg", {400, 40}, track->gameObject);
    auto* slider = track->gameObject->AddComponent<UiSlider>();
    slider->foreground = fg->gameObject;
    slider->value = 0;
    std::vector<float> seen;
    slider->onChange.push_back([&](float v) { seen.push_back(v); });
    loop.Frame(1 / 60.f);
    // (740 - 440) / 400 = 0.75.
    Input::Pointer(0, {640 + 100, 360}, TouchPhase::Began);  // three quarters along
    loop.Frame(1 / 60.f);
    // (940 - 440) / 400 = 1.25, held at 1.
    Input::Pointer(0, {640 + 300, 360}, TouchPhase::Moved);  // past the end
    loop.Frame(1 / 60.f);
    Input::Pointer(0, {640 + 300, 360}, TouchPhase::Ended);
    loop.Frame(1 / 60.f);
    // The release changes no value, so it reports nothing.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_EQ(fg->fillAmount, 1);
    // Seven stops leave six gaps, so the stops are sixths: 0.5 is 3 / 6 and stays, while 0.3 * 6 =
    // 1.8 goes to 2 / 6.
    slider->numberOfSteps = 7;
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value, 2 / 6.f) << "snaps to the nearest of seven stops";
}

TEST_F(Ui, ScrollViewCentresOnAChildEvenWhilePaused) {
    auto* view = Widget<UiScrollView>("maps", {1280, 300});
    view->spacing = 400;
    std::vector<UiSprite*> entries;
    // The row follows the order of creation, one entry every 400 units.
    for (const char* n : {"010", "020", "030", "040"})
        entries.push_back(Widget<UiSprite>(n, {300, 200}, view->gameObject));
    SceneObject* centred = nullptr;
    view->onCenter.push_back([&](SceneObject* o) { centred = o; });
    loop.Frame(1 / 60.f);
    EXPECT_NEAR(entries[0]->screenRect().center().x, 640, 0.01f) << "laid out with the first in the middle";
    EXPECT_NEAR(entries[2]->screenRect().center().x, 640 + 800, 0.01f);

    // The game's clock stands still from here to the end, so the spring and the drag have to run
    // on the frame's own time.
    Time::timeScale = 0;
    view->CenterOn(entries[2]->gameObject);
    loop.Frame(1 / 60.f);
    float midway = entries[2]->screenRect().center().x;
    // One frame must move the entry but not finish the job, so a jump straight to the middle
    // fails.
    EXPECT_LT(midway, 640 + 800) << "springs over several frames";
    EXPECT_GT(midway, 640);
    // Three seconds' worth of frames, enough for the spring to settle.
    for (int i = 0; i < 180; ++i) loop.Frame(1 / 60.f);
    EXPECT_NEAR(entries[2]->screenRect().center().x, 640, 0.01f);
    // The middle of the screen is 0 in the world, so an entry centred at pixel 640 has to be at 0
    // there.
    EXPECT_NEAR(entries[2]->gameObject->transform.position().x, 0, 0.01f) << "world position follows";
    EXPECT_EQ(centred, entries[2]->gameObject);
    EXPECT_EQ(view->NearestChild(), entries[2]->gameObject);

    // A drag that starts on an entry moves the whole row.
    view->momentumAmount = 0;
    // The third entry is now in the middle, so the press lands on it. With momentum off, the row
    // moves by the drag alone.
    Input::Pointer(0, {640, 360}, TouchPhase::Began);
    loop.Frame(1 / 60.f);
    Input::Pointer(0, {540, 360}, TouchPhase::Moved);
    loop.Frame(1 / 60.f);
    // The pointer went 100 to the left, and both entries go with it: 640 to 540 and 1040 to 940.
    EXPECT_NEAR(entries[2]->screenRect().center().x, 540, 0.01f);
    EXPECT_NEAR(entries[3]->screenRect().center().x, 940, 0.01f);
    Input::Pointer(0, {540, 360}, TouchPhase::Ended);
    loop.Frame(1 / 60.f);
}

}  // namespace
}  // namespace nl
