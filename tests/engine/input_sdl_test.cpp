// SDL device events as the game reads them: key bindings to axes and keys, touches in pixels, tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace nl {
namespace {

SDL_Event Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// A finger at (x, y) as SDL gives it: fractions of the screen from the top left.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The left mouse button at pixel (x, y) from the top left; which is SDL_TOUCH_MOUSEID for SDL's copy
// of a touch.
SDL_Event LeftButton(Uint32 type, Uint32 which, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        ResetSdlInput();
    }
    void TearDown() override {
        Input::Reset();
        ResetSdlInput();
    }
    void Hold(std::initializer_list<SDL_Keycode> keys) {
        for (auto k : keys) HandleSdlEvent(Key(k, true));
        UpdateDeviceAxes();
    }
};

TEST_F(SdlInput, KeysDriveTheDrivingAxes) {
    struct Case {
        std::initializer_list<SDL_Keycode> keys;
        float horizontal, vertical, jump;
    };
    for (const auto& c :
         {Case{{SDLK_RIGHT}, 1, 0, 0}, Case{{SDLK_a}, -1, 0, 0}, Case{{SDLK_UP}, 0, 1, 0},
          Case{{SDLK_s}, 0, -1, 0}, Case{{SDLK_w, SDLK_d}, 1, 1, 0}, Case{{SDLK_LEFT, SDLK_RIGHT}, 0, 0, 0},
          Case{{SDLK_UP, SDLK_w}, 0, 1, 0}, Case{{SDLK_SPACE}, 0, 0, 1}}) {
        SetUp();
        Hold(c.keys);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << *c.keys.begin();
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << *c.keys.begin();
        EXPECT_EQ(Input::GetAxis("Jump"), c.jump) << *c.keys.begin();
        for (auto k : c.keys) HandleSdlEvent(Key(k, false));
        UpdateDeviceAxes();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    }
}

TEST_F(SdlInput, KeysHaveTheirGameNamesAndSharedBindingsHoldTheirVirtualKey) {
    struct Case {
        SDL_Keycode key;
        const char* name;
        const char* held;  // the virtual key it holds, if any
    };
    for (auto c :
         {Case{SDLK_F9, "f9", nullptr}, Case{SDLK_SPACE, "space", nullptr},
          Case{SDLK_LSHIFT, "leftshift", kNosKey}, Case{SDLK_n, "n", kNosKey}, Case{SDLK_c, "c", kCameraKey},
          Case{SDLK_ESCAPE, "escape", kPauseKey}, Case{SDLK_LEFT, "left", nullptr}}) {
        SetUp();
        EXPECT_EQ(KeyName(c.key), c.name);
        HandleSdlEvent(Key(c.key, true));
        EXPECT_TRUE(Input::GetKeyDown(c.name)) << c.name;
        if (c.held) {
            EXPECT_TRUE(Input::GetKey(c.held)) << c.name;
        }
        HandleSdlEvent(Key(c.key, false));
        if (c.held) {
            EXPECT_FALSE(Input::GetKey(c.held)) << c.name;
        }
    }
    // Two bindings of one virtual key: it stays held until both are released.
    SetUp();
    HandleSdlEvent(Key(SDLK_n, true));
    HandleSdlEvent(Key(SDLK_LSHIFT, true));
    HandleSdlEvent(Key(SDLK_n, false));
    EXPECT_TRUE(Input::GetKey(kNosKey));
    HandleSdlEvent(Key(SDLK_LSHIFT, false));
    EXPECT_FALSE(Input::GetKey(kNosKey));
}

TEST_F(SdlInput, IdleDevicesLeaveScriptedAxesAlone) {
    Input::SetAxis("Vertical", 1);
    UpdateDeviceAxes();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    Hold({SDLK_DOWN});
    EXPECT_EQ(Input::GetAxis("Vertical"), -1);
}

TEST_F(SdlInput, FingersArePixelsFromTheBottomLeftAndTheFirstIsThePointer) {
    Screen::width = 1000;
    Screen::height = 500;
    HandleSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.2f));  // SDL counts from the top
    HandleSdlEvent(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.2f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 250, 1e-3);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 400, 1e-3);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    HandleSdlEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.2f));
    Input::EndFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // SDL's mouse copy of a touch is not a second pointer.
    HandleSdlEvent(LeftButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInput, TheMouseIsThePointerButNeverAFingerAndSdlsFingerCopiesOfItAreDropped) {
    Screen::width = 1000;
    Screen::height = 500;
    HandleSdlEvent(LeftButton(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
    // SDL may send the same click again as a finger on its mouse touch device.
    HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.2f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).mouse);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the mouse still clicks buttons";
    EXPECT_NEAR(Input::mousePosition().y, 400, 1e-3);
    HandleSdlEvent(LeftButton(SDL_MOUSEBUTTONUP, 0, 100, 100));
    Input::EndFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A finger on a real touch screen is a touch.
    HandleSdlEvent(Finger(SDL_FINGERDOWN, 6, 0.1f, 0.2f, 3));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetTouch(0).mouse);
}

TEST_F(SdlInput, AnAxisHoldsMinusOneToOneAndNaNReadsAsLetGo) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, read;
    };
    for (auto c : {Case{0.5f, 0.5f}, Case{3, 1}, Case{-inf, -1}, Case{inf, 1}, Case{nan, 0}}) {
        Input::SetAxis("Vertical", 0.25f);
        Input::SetAxis("Vertical", c.given);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.read) << c.given;
    }
    // A sensor that keeps giving NaN is reported once, naming the axis.
    LogCapture log;
    for (int i = 0; i < 3; ++i) Input::SetAxis("Horizontal", nan);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"Horizontal\""), std::string::npos) << log.lines[0];
}

TEST(SdlTilt, AccelerometerReadsInGAlongTheScreenAxes) {
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        float v[3];
        SDL_DisplayOrientation o;
        Vec3 expected;
    };
    for (auto c : {Case{{0, 0, g}, SDL_ORIENTATION_PORTRAIT, {0, 0, -1}},  // lying face up
                   Case{{g, 0, 0}, SDL_ORIENTATION_PORTRAIT, {-1, 0, 0}},
                   Case{{0, g, 0}, SDL_ORIENTATION_LANDSCAPE, {1, 0, 0}},
                   Case{{0, g, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-1, 0, 0}}}) {
        Vec3 a = AccelerationForScreen(c.v, c.o);
        EXPECT_NEAR(a.x, c.expected.x, 1e-5) << c.o;
        EXPECT_NEAR(a.y, c.expected.y, 1e-5) << c.o;
        EXPECT_NEAR(a.z, c.expected.z, 1e-5) << c.o;
    }
}

}  // namespace
}  // namespace nl
