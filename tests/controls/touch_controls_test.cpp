// The on-screen driving controls on the arena's real car: the pedal ramps, the arrows, the steering
// wheel and tilt with their sensitivities, the handbrake, NOS and repair buttons, showing on a touch
// and hiding for the keyboard, and the steering set chosen by the stored controller type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../car/vehicle_arena_fixture.h"
#include "controls/touch/accelerometer_input_setter.h"
#include "controls/touch/arrows_control_button.h"
#include "controls/touch/brake_button.h"
#include "controls/touch/gas_button.h"
#include "controls/touch/hand_brake_button.h"
#include "controls/touch/nos_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/touch_control_set.h"
#include "controls/vehicle_camera.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/screen.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// Loads the real arena and works its on-screen controls in two ways: by calling Press on a button,
// which tests the ramp or switch alone, or by sending pointers at screen positions, which tests
// the routing as well. The result is read from the car's input fields, from static values on the
// button classes or from TheManager. Settings are stored in the temporary profile and take effect
// through Reload, which builds the arena again. Pointers into the scene are looked up anew after
// each load.
int tyreApplies = 0;  // calls of the world's tyre behaviour hook

// Adds the touch controls to the arena car. Input is cleared before the arena loads and again
// before it is torn down, because held pointers and axes are global and would reach the next test.
class TouchDriving : public ArenaCar {
protected:
    void SetUp() override {
        // The tests touch places in pixels, some written as 1280 - 92, so the size is fixed before
        // the controls are loaded.
        Screen::width = 1280, Screen::height = 720;
        Input::Reset();
        ArenaCar::SetUp();
        Find();
    }
    void TearDown() override {
        Input::Reset();
        ArenaCar::TearDown();
    }
    // Must run after each load, since tc points into the scene. A missing set ends the test's
    // SetUp here, but only returns from this method when Reload calls it.
    void Find() {
        tc = scene->FindComponent<TouchControlSet>();
        ASSERT_NE(tc, nullptr) << "the arena carries Controls/TouchControls";
    }
    // Reloads the arena, as a new visit with the stored settings does.
    void Reload() {
        // The profile is left alone, so settings written before the reload are the ones the new
        // arena reads.
        SceneManager::Unload();
        Load();
        Find();
    }
    // Looks a control up by its path below "Controls/". An unknown path fails the test and returns
    // null, which CentreOf turns into the point 0, 0.
    SceneObject* Control(const char* path) {
        SceneObject* o = tc->gameObject->FindChild(std::string("Controls/") + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    Vec2 CentreOf(const char* path) {
        SceneObject* o = Control(path);
        return o ? o->GetComponent<UiRect>()->screenRect().center() : Vec2{};
    }
    // A finger on the screen for one frame's worth of routing.
    void Touch(int finger, Vec2 at, TouchPhase phase) {
        Input::Pointer(finger, at, phase);
        Frames(1);
    }
    // Takes its own step length, unlike Frames with its fixed 0.02 s. At 0.025 s the ramps reach
    // their ends after a whole number of frames.
    void Step(float dt, int n) {
        for (int i = 0; i < n; ++i) loop.Frame(dt);
    }
    TouchControlSet* tc = nullptr;
};

TEST_F(TouchDriving, GasRampsToFullInAnEighthOfASecondAndLetsGoInATenth) {
    tc->SetShown(true);
    GasButton* gas = tc->gasButton;
    ASSERT_NE(gas, nullptr);
    Step(0.025f, 1);
    EXPECT_FALSE(GasButton::pressed);
    gas->Press(true);
    struct Case {
        int frames;  // of 0.025 s
        float input;
    };
    // The cases follow on from one another, as the pedal stays down. At 8 a second, two frames
    // (0.05 s) add 0.4, the next two reach 0.8, the fifth is capped at 1, and three more stay
    // there.
    for (auto c : {Case{2, 0.4f}, {2, 0.8f}, {1, 1.0f}, {3, 1.0f}}) {
        Step(0.025f, c.frames);
        EXPECT_NEAR(gas->input, c.input, 1e-4f);
        EXPECT_FLOAT_EQ(car->gasInput, gas->input);
    }
    gas->Press(false);
    // Letting go falls at 10 a second: 0.05 s takes off 0.5, and the next 0.05 s takes the rest.
    Step(0.025f, 2);
    EXPECT_NEAR(gas->input, 0.5f, 1e-4f) << "0.05 s after letting go";
    Step(0.025f, 2);
    EXPECT_EQ(gas->input, 0);
    EXPECT_EQ(car->gasInput, 0);
}

TEST_F(TouchDriving, PressingThePedalsByTouchDrivesAndBrakesTheCar) {
    tc->SetShown(true);
    Frames(1);
    Touch(1, CentreOf("Pedals/gasButton"), TouchPhase::Began);
    EXPECT_TRUE(GasButton::pressed);
    Frames(150);
    EXPECT_GT(car->speed, 40) << "three seconds of touch gas";
    Touch(1, CentreOf("Pedals/gasButton"), TouchPhase::Ended);
    EXPECT_FALSE(GasButton::pressed);
    // Read after the gas is let go, so the drop measured below belongs to the half second of
    // braking.
    const float before = car->speed;
    Touch(2, CentreOf("Pedals/brakeButton"), TouchPhase::Began);
    EXPECT_TRUE(tc->brakeButton->held);
    EXPECT_EQ(car->brakeInput, 1);
    ASSERT_TRUE(TheManager::brakeLightMat);
    EXPECT_FLOAT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"), 2.0f) << "full brake light";
    Frames(25);
    EXPECT_LT(car->speed, before - 10);
    Touch(2, CentreOf("Pedals/brakeButton"), TouchPhase::Ended);
    EXPECT_EQ(car->brakeInput, 0);
    // Letting go does not turn the light off: it falls back to its resting level, scaled by the
    // same 2 as full braking.
    EXPECT_FLOAT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"),
                    2.0f * TheManager::brakeLightsOnDefaultEmmision);
    // The pedal pictures tip back while pressed and stand again once let go.
    SceneObject* pivot = tc->gasButton->gasSpritePivot;
    ASSERT_NE(pivot, nullptr);
    EXPECT_NEAR(pivot->transform.localEulerAngles().x, 0, 0.01f);
}

TEST_F(TouchDriving, ArrowsRiseAtTheSensitivitySlowerAtSpeedAndFallByGravity) {
    struct Factor {
        float kmh, factor;
    };
    // The factor is 80 divided by the speed without its sign, held between 0.4 and 1. So 160 gives
    // 0.5, 400 would give 0.2 but is raised to 0.4, and reversing at 120 counts like driving
    // forward at 120.
    for (auto f :
         {Factor{0, 1}, {40, 1}, {80, 1}, {160, 0.5f}, {200, 0.4f}, {400, 0.4f}, {-120, 80 / 120.0f}})
        EXPECT_FLOAT_EQ(ArrowsControlButton::SpeedFactor(f.kmh), f.factor) << f.kmh;

    tc->SetShown(true);
    ASSERT_FLOAT_EQ(ArrowsControlButton::sensitivity, 2) << "the default setting";
    auto* right = Control("Arrows/rightButton")->GetComponent<ArrowsControlButton>();
    auto* left = Control("Arrows/leftButton")->GetComponent<ArrowsControlButton>();
    ASSERT_TRUE(right && left && right->right && left->left);
    right->Press(true);
    // The sensitivity is the rise per second at low speed: 2 x 0.25 s = 0.5.
    Step(0.025f, 10);  // 0.25 s at a standstill: half of full lock
    EXPECT_NEAR(ArrowsControlButton::rightInput, 0.5f, 1e-4f);
    EXPECT_NEAR(car->steerInput, 0.5f, 1e-4f);
    Step(0.025f, 10);
    EXPECT_NEAR(ArrowsControlButton::rightInput, 1, 1e-4f);
    left->Press(true);
    // Half a second brings the left arrow to 1 as well, while the right one stays at 1, and the
    // steering is the difference of the two.
    Step(0.025f, 20);
    EXPECT_NEAR(car->steerInput, 0, 1e-4f) << "both held cancel out";
    left->Press(false);
    right->Press(false);
    // From full lock back to the middle at 1.8 a second: gone after 1 / 1.8 s.
    Step(0.025f, 22);
    // 22 frames take off 22 x 0.025 x 1.8 = 0.99 and leave 0.01. The next frame would take off
    // 0.045, so the value has to stop at exactly 0 and not swing to the other side.
    EXPECT_NEAR(ArrowsControlButton::rightInput, 1 - 22 * 0.025f * 1.8f, 1e-4f);
    Step(0.025f, 1);
    EXPECT_EQ(ArrowsControlButton::rightInput, 0);
    EXPECT_EQ(car->steerInput, 0);
}

TEST_F(TouchDriving, TheWheelTurnsWithTheFingerRoundItsCentreAndComesBack) {
    // The steering set is chosen while the arena loads, so the type is stored first and the arena
    // loaded again.
    Prefs::SetInt("CurrentControllerType", TouchControlSet::Wheel);
    Reload();
    tc->SetShown(true);
    SteeringWheel* w = tc->steeringWheel;
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->maxAngle, 300) << "full lock with the default setting";
    Frames(1);
    const Vec2 c = CentreOf("Steering/steeringWheel");
    // Top, right, bottom: a half turn clockwise is 180 degrees, half of full lock.
    Touch(0, c + Vec2{0, 100}, TouchPhase::Began);
    EXPECT_TRUE(w->isPressed());
    // The finger follows a circle of radius 100 in steps of 45 degrees: 70.71 is 100 times the
    // sine of 45 degrees.
    Touch(0, c + Vec2{70.71f, 70.71f}, TouchPhase::Moved);
    Touch(0, c + Vec2{100, 0}, TouchPhase::Moved);
    Frames(1);
    EXPECT_NEAR(w->wheelAngle, 90, 0.05f);
    Touch(0, c + Vec2{70.71f, -70.71f}, TouchPhase::Moved);
    // One pixel to the side of the lowest point is about 0.6 degrees short of the half turn, hence
    // the tolerance of 1.
    Touch(0, c + Vec2{1, -100}, TouchPhase::Moved);
    Frames(1);
    EXPECT_NEAR(w->wheelAngle, 180, 1);
    // Setting the angle by hand gives a round figure to check: 150 of 300 degrees is half
    // steering.
    w->wheelAngle = 150;
    Frames(1);
    EXPECT_FLOAT_EQ(w->GetInput(), 0.5f);
    EXPECT_FLOAT_EQ(car->steerInput, 0.5f);
    EXPECT_EQ(w->GetAngle(), 150);
    // The picture turns with it, clockwise on the screen.
    EXPECT_NEAR(w->wheelRect->eulerAngles().z, 360 - w->wheelAngle, 0.01f);

    // Within 5 pixels of the centre nothing turns.
    const float held = w->wheelAngle;
    // Both points lie 3.6 pixels from the centre but 90 degrees apart, so without the dead zone
    // this small movement would swing the wheel by a quarter turn.
    Touch(0, c + Vec2{3, 2}, TouchPhase::Moved);
    Touch(0, c + Vec2{-2, 3}, TouchPhase::Moved);
    Frames(1);
    EXPECT_FLOAT_EQ(w->wheelAngle, held);

    // Let go: back 10 degrees a frame.
    Touch(0, c + Vec2{-2, 3}, TouchPhase::Ended);
    EXPECT_FALSE(w->isPressed());
    // Touch has already run a frame, so the angle is read afresh here and not taken from held.
    const float after = w->wheelAngle;
    Frames(1);
    EXPECT_FLOAT_EQ(w->wheelAngle, after - 10);
    // Twenty frames could take off 200 degrees, more than is left, so the wheel must stop at 0 and
    // not run past it.
    Frames(20);
    EXPECT_EQ(w->wheelAngle, 0);
    EXPECT_EQ(car->steerInput, 0);

    // A tap that never moves lets go of the wheel too.
    Touch(0, c + Vec2{0, 100}, TouchPhase::Began);
    Touch(0, c + Vec2{0, 100}, TouchPhase::Ended);
    EXPECT_FALSE(w->isPressed());
}

TEST_F(TouchDriving, SensitivitiesFollowTheStoredSettingsHeldToTheirRange) {
    struct Case {
        float stored, arrows, wheel, tilt;
        bool logged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With s as the stored value, the arrows get 2 + 3s, the wheel 300 / (1 + 1.5s) and the tilt
    // 0.8 + 1.5s. For s = 0.25 that is 2.75, 300 / 1.375 and 1.175. Values beyond -0.5 to 0.5 are
    // held to the nearer end, so 9 acts as 0.5, while NaN acts as 0; both cases are logged.
    for (auto c : {Case{0, 2, 300, 0.8f, false},
                   {0.5f, 3.5f, 300 / 1.75f, 1.55f, false},
                   {-0.5f, 0.5f, 1200, 0.05f, false},
                   {0.25f, 2.75f, 300 / 1.375f, 1.175f, false},
                   {9, 3.5f, 300 / 1.75f, 1.55f, true},
                   {-0.7f, 0.5f, 1200, 0.05f, true},
                   {nan, 2, 300, 0.8f, true}}) {
        for (const char* key : {"ArrowSensitivity", "SteeringWheelSensitivity", "TiltSensitivity"})
            Prefs::SetFloat(key, c.stored);
        Prefs::SetInt("CurrentControllerType", TouchControlSet::Wheel);
        // The capture has to exist before the reload, because the messages are written while the
        // settings are read.
        LogCapture log;
        Reload();
        EXPECT_NEAR(ArrowsControlButton::sensitivity, c.arrows, 1e-4f) << c.stored;
        EXPECT_NEAR(tc->steeringWheel->maxAngle, c.wheel, 1e-3f) << c.stored;
        EXPECT_NEAR(AccelerometerInputSetter::sensitivity, c.tilt, 1e-4f) << c.stored;
        EXPECT_EQ(log.Contains("TiltSensitivity holds"), c.logged) << c.stored;
        if (c.logged) {
            EXPECT_TRUE(log.Contains("SteeringWheelSensitivity holds")) << c.stored;
        }
        // NaN is not equal to itself, so this comparison would fail even for an untouched value.
        if (!std::isnan(c.stored)) {
            EXPECT_EQ(Prefs::GetFloat("TiltSensitivity"), c.stored) << "left as stored";
        }
    }
}

TEST_F(TouchDriving, TiltSteersByTheSidewaysTiltTimesTheSensitivityOutsideItsDeadZone) {
    Prefs::SetInt("CurrentControllerType", TouchControlSet::Tilt);
    Reload();
    tc->SetShown(true);
    AccelerometerInputSetter* tilt = tc->tiltSteering;
    ASSERT_NE(tilt, nullptr);
    struct Case {
        float x, steer;
    };
    // Steering is the sideways reading times 0.8, held to -1 and 1: 0.3 gives 0.24, and 2 would
    // give 1.6 but stops at 1. Readings of 0.01 and 0.019 fall in the dead zone. Just outside it,
    // 0.021 gives the full 0.0168, so the zone's width is not subtracted.
    for (auto c :
         {Case{0.3f, 0.24f}, {-0.5f, -0.4f}, {0.01f, 0}, {-0.019f, 0}, {0.021f, 0.0168f}, {2, 1}, {-3, -1}}) {
        Input::SetAcceleration({c.x, 0, -0.9f});
        Frames(1);
        EXPECT_NEAR(car->steerInput, c.steer, 1e-5f) << c.x;
    }
    // The sensitivity is a static value read on each frame, so it can change without a reload. A
    // setting of 0.5 gives 1.55, and 0.3 x 1.55 = 0.465.
    AccelerometerInputSetter::sensitivity = TouchControlSet::TiltSensitivity(0.5f);
    Input::SetAcceleration({0.3f, 0, -0.9f});
    Frames(1);
    EXPECT_NEAR(car->steerInput, 0.465f, 1e-5f);
    Input::SetAcceleration({std::numeric_limits<float>::quiet_NaN(), 0, -1});
    Frames(1);
    EXPECT_EQ(car->steerInput, 0) << "a broken reading steers nothing";
}

TEST_F(TouchDriving, HandbrakeSetsDriftTyresAndKeepsThemThroughADriftGoingOn) {
    auto* const worldHook = TheManager::applyTyreBehaviour;
    // The hook is a plain function pointer, so the lambda cannot capture anything and counts in a
    // variable outside the test.
    TheManager::applyTyreBehaviour = [] { ++tyreApplies; };
    tc->SetShown(true);
    HandBrakeButton* hb = tc->handBrakeButton;
    ASSERT_NE(hb, nullptr);
    struct Case {
        bool extreme, driftingAtRelease;
        bool modeWhileHeld, modeAfter;
        int applies;
        const char* what;
    };
    // Two applies mean one on pressing and one on release. During a drift the release leaves the
    // tyres alone, so one remains, and in the extreme mode neither end touches them.
    for (auto c : {Case{false, false, true, false, 2, "released while not drifting clears it"},
                   {false, true, true, true, 1, "released during a drift keeps it"},
                   {true, false, false, false, 0, "the drift-tyre mode is left alone"}}) {
        TheManager::driftExtremeMode = c.extreme;
        TheManager::driftMode = false;
        tyreApplies = 0;
        hb->Press(true);
        EXPECT_EQ(car->handbrakeInput, 1) << c.what;
        EXPECT_EQ(TheManager::driftMode, c.modeWhileHeld) << c.what;
        // No frame runs between this line and the release, so the car has no chance to replace the
        // flag with its own finding.
        car->driftingNow = c.driftingAtRelease;
        hb->Press(false);
        EXPECT_EQ(car->handbrakeInput, 0) << c.what;
        EXPECT_EQ(TheManager::driftMode, c.modeAfter) << c.what;
        EXPECT_EQ(tyreApplies, c.applies) << c.what;
    }
    // The hook and the mode are static and would stay changed for later tests.
    TheManager::applyTyreBehaviour = worldHook;
    TheManager::driftExtremeMode = false;
}

TEST_F(TouchDriving, NosBoostsAlwaysButShowsItsEffectsOnlyWithFuelAndGas) {
    tc->SetShown(true);
    SceneObject* light = scene->CreateObject("NosLight");
    // The light and the blur start switched off, so finding them on can only come from the button.
    light->SetActive(false);
    auto* blurHolder = scene->CreateObject("Blur");
    auto* blur = blurHolder->AddComponent<MotionBlurEffect>();
    blur->SetEnabled(false);
    TheManager::nosLightEffectParent = light;
    TheManager::motionBlurEffect = blur;
    TheManager::useBlurEffect = true;
    auto* cam = dynamic_cast<VehicleCamera*>(TheManager::carCamera);
    ASSERT_TRUE(cam && cam->cam);
    // An odd value set by hand, so that lastFov below can be recognised as a copy of the view at
    // the moment of pressing.
    cam->cam->fieldOfView = 63;
    auto* nos = Control("NosPivot/nosButton")->GetComponent<NOSButton>();
    ASSERT_NE(nos, nullptr);
    struct Case {
        float nosAmount, gas;
        bool effects;
    };
    // The first case lacks fuel, the second lacks gas, and the third has enough of both. The boost
    // input is 1.51 in all three; the fuel and gas decide only about the effects. No frames run,
    // so the amounts set here stay as they are.
    for (auto c : {Case{5, 1, false}, {50, 0.3f, false}, {50, 1, true}}) {
        car->nosAmount = c.nosAmount;
        car->gasInput = c.gas;
        nos->Press(true);
        EXPECT_FLOAT_EQ(car->boostInput, 1.51f) << c.nosAmount;
        EXPECT_EQ(TheManager::boosting, c.effects) << c.nosAmount << " " << c.gas;
        EXPECT_EQ(light->activeSelf(), c.effects);
        EXPECT_EQ(blur->enabled(), c.effects);
        if (c.effects) {
            EXPECT_FLOAT_EQ(TheManager::lastFov, 63);
        }
        nos->Press(false);
        EXPECT_FLOAT_EQ(car->boostInput, 1);
        EXPECT_FALSE(TheManager::boosting);
        EXPECT_FALSE(light->activeSelf());
        EXPECT_FALSE(blur->enabled());
    }
}

TEST_F(TouchDriving, TheRepairButtonMendsTheBody) {
    tc->SetShown(true);
    Frames(1);
    // Cleared first, so the click alone can account for the flag.
    car->repairNow = false;
    auto* b = Control("NosPivot/repairButton")->GetComponent<UiButton>();
    ASSERT_NE(b, nullptr);
    b->Click();
    EXPECT_TRUE(car->repairNow);
}

TEST_F(TouchDriving, ATouchShowsTheControlsAndTheKeyboardHidesThemWhileBothDrive) {
    scene->FindComponent<ArenaManager>()->readInput = true;
    EXPECT_FALSE(tc->shown) << "a desktop without the setting starts without them";
    EXPECT_FALSE(tc->controls->activeSelf());
    // The desktop mouse clicks menus: it never brings the controls up.
    const Vec2 gasAt{1280 - 92, 136};
    // The last argument marks the pointer as the mouse; Touch leaves it out, so its pointers count
    // as fingers.
    Input::Pointer(0, gasAt, TouchPhase::Began, true);
    Frames(2);
    Input::Pointer(0, gasAt, TouchPhase::Ended, true);
    Frames(1);
    EXPECT_FALSE(tc->shown) << "a mouse click is not a touch";
    // A press where the gas pedal is shows the controls and presses it at once.
    Touch(1, gasAt, TouchPhase::Began);
    EXPECT_TRUE(tc->shown);
    // The first frame brings the controls up, and this second one lets the new pedal take the
    // finger that is already down.
    Frames(1);
    EXPECT_TRUE(GasButton::pressed);
    // Keys steer while the finger holds the gas: both drive, and the controls stay up.
    Input::SetAxis("Horizontal", -1);
    // 0.6 s is well beyond the 0.125 s the gas needs to reach 1, so the exact comparison below
    // holds.
    Frames(30);
    EXPECT_TRUE(tc->shown);
    EXPECT_FLOAT_EQ(car->gasInput, 1);
    EXPECT_FLOAT_EQ(car->steerInput, -1);
    // The axis is still at -1, so lifting the finger leaves the keys as the sole input, and that
    // is what hides the controls.
    Touch(1, gasAt, TouchPhase::Ended);
    Frames(1);
    EXPECT_FALSE(tc->shown) << "the keyboard drives alone";
    EXPECT_FALSE(GasButton::pressed);
    EXPECT_FLOAT_EQ(car->steerInput, -1);
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(car->gasInput, 1) << "the keys drive with the controls hidden";
    Input::SetAxis("Vertical", 0);
    Frames(1);
    EXPECT_EQ(car->gasInput, 0);

    // The setting keeps them up whatever drives.
    Prefs::SetInt("ShowTouchControls", 1);
    Reload();
    // The reload built a new ArenaManager, so the flag has to be set again.
    scene->FindComponent<ArenaManager>()->readInput = true;
    EXPECT_TRUE(tc->shown);
    Input::SetAxis("Vertical", -1);
    Frames(5);
    EXPECT_TRUE(tc->shown);
    EXPECT_FLOAT_EQ(car->brakeInput, 1) << "the keys brake through the shown controls";
    Input::SetAxis("Vertical", 0);
    Frames(1);
    EXPECT_EQ(car->brakeInput, 0) << "and let go again";
}

TEST_F(TouchDriving, TheStoredControllerTypeChoosesTheSetAndABadOneFallsBackToTheArrows) {
    struct Case {
        int stored;
        int shown;
        float nosY;
        bool logged;
    };
    // The types 0, 1 and 2 show the arrows, the wheel and the tilt set, and the NOS button's pivot
    // moves to a height of its own for each: 0, 40 and -100. Both 7 and -1 end up as type 0, and
    // the log names the stored value.
    for (auto c :
         {Case{0, 0, 0, false}, {1, 1, 40, false}, {2, 2, -100, false}, {7, 0, 0, true}, {-1, 0, 0, true}}) {
        Prefs::SetInt("CurrentControllerType", c.stored);
        LogCapture log;
        Reload();
        EXPECT_EQ(tc->controllerType, c.shown) << c.stored;
        // Checking all three parents proves that the chosen set is up and also that the other two
        // are hidden.
        EXPECT_EQ(tc->arrowsControllerParent->activeSelf(), c.shown == 0) << c.stored;
        EXPECT_EQ(tc->steeringControllerParent->activeSelf(), c.shown == 1) << c.stored;
        EXPECT_EQ(tc->tiltControllerParent->activeSelf(), c.shown == 2) << c.stored;
        EXPECT_FLOAT_EQ(tc->nosPivot->transform.localPosition().y, c.nosY) << c.stored;
        EXPECT_EQ(log.Contains("CurrentControllerType holds " + std::to_string(c.stored)), c.logged)
            << c.stored;
        EXPECT_EQ(Prefs::GetInt("CurrentControllerType"), c.stored) << "the stored value is kept";
    }
    // The last case left type 0 in place, so a refused 5 must still read 0.
    tc->SetControllerType(5);
    EXPECT_EQ(tc->controllerType, 0) << "another value changes nothing";
}

}  // namespace
}  // namespace nl::test
