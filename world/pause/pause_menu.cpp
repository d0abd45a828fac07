/*
 * Stops and resumes the world, and carries the settings, controller choice, scene changes and
 * message banner that go with the pause screen. PauseGame and PlayGame mirror each other over the
 * car, sounds, time scale, panels and frozen picture, with world_.paused as the shared state.
 * Settings travel through Prefs: the setters turn a 0 to 1 slider value into its stored range, and
 * opening a panel turns it back. Waits here use unscaled time because the pause holds the time
 * scale at 0.
 */
#include "world/pause/pause_menu.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/tween/tween_components.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"
#include "world/hud/driving_hud.h"
#include "world/pause/camera_modes.h"
#include "world/pause/freeze_frame.h"
#include "world/touch/touch_controls.h"
#include "world/world_hub.h"
#include "world/world_state.h"

namespace nl {

namespace {
// The highlight is deep enough that its white label reads (contrast above 3).
const Color kActivated{0.78f, 0.44f, 0.05f, 1}, kDefault{0.1f, 0.12f, 0.18f, 0.8f};
// A stored setting out of its range (a corrupt or hand-edited profile) is held to it, with a log line.
float Stored(const char* key, float lo, float hi, float fallback = 0) {
    return Prefs::GetFloatIn(key, lo, hi, fallback);
}

// A slider value that is no number (nan, inf from a script) changes nothing: one stored NaN would
// carry into every later game.
bool Refused(const char* setting, float s) {
    if (std::isfinite(s)) return false;
    Log(std::string(setting) + ": " + std::to_string(s) + " is not a slider value from 0 to 1; the setting is kept");
    return true;
}
}  // namespace

// A call while already paused returns at once, so the values are not saved again and no second
// freeze is started.
void PauseMenu::PauseGame() {
    if (world_.paused) return;
    if (world_.carController) world_.carController->SetEnabled(false);
    world_.widgets.FadeIn("topBarParent");
    world_.paused = true;
    hud_.EnableCarSounds(false);
    world_.widgets.SetShown("gamePlayParent", false);
    world_.widgets.SetShown("pauseParent", true);
    Time::timeScale = 0;
    hud_.SaveCurrentValues();
    hud_.UpdateTopBar();
    hud_.RefreshPauseTotals();
    world_.widgets.SetShown("eventTriggerParent", false);
    world_.widgets.SetValue("audioVolumeSlider", Stored("AudioVolume", 0, 1, 1));
    // The stored range 0.87 to 1.37 is 0.5 wide, so doubling the offset fills the slider: 1.12
    // gives 0.25 * 2 = 0.5.
    world_.widgets.SetValue("cameraViewDistanceSlider",
                            (Stored("CarViewDistanceMultiplier", 0.87f, 1.37f, 0.87f) - 0.87f) * 2);
    world_.widgets.SetValue("arrowSensitivitySlider", Stored("ArrowSensitivity", -0.5f, 0.5f) + 0.5f);
    world_.widgets.SetValue("steeringWheelSensitivitySlider",
                            Stored("SteeringWheelSensitivity", -0.5f, 0.5f) + 0.5f);
    world_.widgets.SetValue("tiltSensitivitySlider", Stored("TiltSensitivity", -0.5f, 0.5f) + 0.5f);
    // Stored sizes run from -0.6 to 0.4, so adding 0.6 gives 0 to 1; the fallback of 0.35 puts the
    // slider at 0.95.
    world_.widgets.SetValue("guiSizeSlider", Stored("GuiSizeMultiplier", -0.6f, 0.4f, 0.35f) + 0.6f);
    AudioListener::SetPause(true);
    // The world stops behind a blurred still picture; the 3-D scene is no longer drawn.
    freezeFrame_.Start(5);
}

// Zero, negative sizes and NaN all fail the comparison and end the freeze.
void PauseMenu::SetBlur(float size) {
    if (size > 0)
        freezeFrame_.Start(size);
    else
        freezeFrame_.DisableBlur();
}

// Does not test world_.paused itself; Back does that before calling it.
void PauseMenu::PlayGame() {
    if (world_.carController) world_.carController->SetEnabled(true);
    world_.widgets.SetShown("topBarParent", true);
    Time::timeScale = 1;
    world_.widgets.SetShown("pauseParent", false);
    world_.widgets.SetShown("gamePlayParent", true);
    hud_.EnableCarSounds(true);
    hud_.UpdateDriveKM();
    hud_.ResetCarInputs();
    // A view distance chosen during the pause takes effect here, as its setter just stores it.
    ApplyCameraDistance();
    freezeFrame_.DisableBlur();
    world_.paused = false;
    // Play resumes in the chase view, whichever view was in use before the pause.
    UseTPSCamera();
    AudioListener::SetPause(false);
}

// Closes one layer per call: the challenge info first, then the settings, and with neither open
// the game resumes.
void PauseMenu::Back() {
    if (!world_.paused) return;
    if (world_.widgets.ShownSelf("mapChallengeInfoParent"))
        world_.widgets.SetShown("mapChallengeInfoParent", false);
    else if (world_.widgets.ShownSelf("pauseSettingsParent"))
        OpenPauseGeneral();
    else
        PlayGame();
}

// The control and size sliders are read from Prefs again, so they show what has been saved since
// the pause began.
void PauseMenu::OpenPauseSettings() {
    world_.widgets.SetShown("pauseGeneralParent", false);
    world_.widgets.SetShown("pauseSettingsParent", true);
    world_.widgets.SetValue("arrowSensitivitySlider", Stored("ArrowSensitivity", -0.5f, 0.5f) + 0.5f);
    world_.widgets.SetValue("steeringWheelSensitivitySlider",
                            Stored("SteeringWheelSensitivity", -0.5f, 0.5f) + 0.5f);
    world_.widgets.SetValue("tiltSensitivitySlider", Stored("TiltSensitivity", -0.5f, 0.5f) + 0.5f);
    world_.widgets.SetValue("guiSizeSlider", Stored("GuiSizeMultiplier", -0.6f, 0.4f, 0.35f) + 0.6f);
}

void PauseMenu::OpenPauseGeneral() {
    world_.widgets.SetShown("pauseGeneralParent", true);
    world_.widgets.SetShown("pauseSettingsParent", false);
}

// A slider value of 0.75 is stored as 0.25, and 1.4 is clamped to 1 and stored as 0.5. The new
// value then goes to the touch controls at once; the other two sensitivity setters work the same
// way.
void PauseMenu::SetArrowSensitivity(float s) {
    if (Refused("SetArrowSensitivity", s)) return;
    Prefs::SetFloat("ArrowSensitivity", mathf::Clamp01(s) - 0.5f);
    ApplySensitivities();
}
void PauseMenu::SetSteeringWheelSensitivity(float s) {
    if (Refused("SetSteeringWheelSensitivity", s)) return;
    Prefs::SetFloat("SteeringWheelSensitivity", mathf::Clamp01(s) - 0.5f);
    ApplySensitivities();
}
void PauseMenu::SetTiltSensitivity(float s) {
    if (Refused("SetTiltSensitivity", s)) return;
    Prefs::SetFloat("TiltSensitivity", mathf::Clamp01(s) - 0.5f);
    ApplySensitivities();
}
// The clamped volume goes to both the listener and Prefs, so what is heard matches what is stored.
void PauseMenu::SetAudioVolume(float s) {
    if (Refused("SetAudioVolume", s)) return;
    const float v = mathf::Clamp01(s);
    AudioListener::SetVolume(v);
    Prefs::SetFloat("AudioVolume", v);
}
void PauseMenu::SetCameraViewDistance(float s) {
    if (Refused("SetCameraViewDistance", s)) return;
    Prefs::SetFloat("CarViewDistanceMultiplier", ViewDistanceMultiplier(mathf::Clamp01(s)));
}

void PauseMenu::ApplySensitivities() { touch_.ApplySettings(); }

// Works from the stock distance and the template height, not the camera's current values, so
// repeated calls do not add up. A multiplier of 0.87 keeps the stock distance, while 1.37 gives
// 0.5 * 1.5 + 1 = 1.75 times it and about 1.14 times the height.
void PauseMenu::ApplyCameraDistance() {
    CarCamera* cam = TheManager::carCamera;
    if (!cam) return;
    const float m = Stored("CarViewDistanceMultiplier", 0.87f, 1.37f, 0.87f);
    cam->distance = TheManager::stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1);
    cam->height = cam->templateHeight * ((m - 0.9f) * 0.3f + 1);
}

// Shows the chosen controller without saving it; ActivateController saves. The type indexes the
// three-entry tables below, so anything outside 0 to 2 is turned away first.
void PauseMenu::ShowController(int type) {
    if (type < 0 || type > 2) return;
    static const char* parents[3] = {"arrowsControllerParent", "steeringControllerParent", "tiltControllerParent"};
    static const char* buttons[3] = {"arrowsActivateButton", "steeringactivateButton", "tiltActivateButton"};
    for (int i = 0; i < 3; ++i) {
        world_.widgets.SetShown(parents[i], i == type);
        world_.widgets.SetColor(buttons[i], i == type ? kActivated : kDefault);
    }
    static const float nosY[3] = {0, 40, -100};
    if (SceneObject* nos = world_.widgets.Find("nosPivot"))
        nos->transform.SetLocalPosition({0, nosY[type], 0});
    touch_.SetControllerType(type);
}

// The range is checked here as well, before the write, so an invalid type never reaches Prefs.
void PauseMenu::ActivateController(int type) {
    if (type < 0 || type > 2) return;
    Prefs::SetInt("CurrentControllerType", type);
    ShowController(type);
}

void PauseMenu::ChangeCamera() { cameras_.ChangeCamera(); }
void PauseMenu::UseTPSCamera() { cameras_.UseTPSCamera(); }
void PauseMenu::UseInsideCamera() { cameras_.UseInsideCamera(); }
void PauseMenu::UseHoodCamera() { cameras_.UseHoodCamera(); }

// Shares leaveCo_ with BackToGarageButton, so once one of them has started leaving, further
// presses of either are ignored while the handle is set. Values are saved before the scene starts
// to go.
void PauseMenu::RestartGameButton() {
    if (leaveCo_) return;
    hud_.SaveCurrentValues();
    leaveCo_ = host_.StartSequence(LeaveWorld(host_.scene().name));
}

void PauseMenu::BackToGarageButton() {
    if (leaveCo_) return;
    hud_.SaveCurrentValues();
    leaveCo_ = host_.StartSequence(LeaveWorld("MainGarage"));
}

// The name is taken by value because the sequence outlives its caller, and a reference could
// dangle across the wait. The 0.3 seconds give the fade time to cover the screen.
Sequence PauseMenu::LeaveWorld(std::string scene) {
    world_.widgets.SetShown("faderpanel", true);
    world_.widgets.FadeIn("sceneLoadFade");
    co_await WaitUnscaled(0.3f);
    SceneLoaderManager::OpenThroughLoader(scene);
}

float PauseMenu::MessageFadeSeconds(const std::string& text, int eventLevel) {
    // Its length in characters: a Chinese character is three bytes of UTF-8 but one character.
    int characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte
    // character adds 1.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    // Integer division gives whole seconds, rounded down: 45 characters last 22 seconds at level 0
    // and 9 at any other level.
    return static_cast<float>(characters / (eventLevel == 0 ? 2 : 5));
}

// Each call starts its own sequence and cancels none, so several delayed messages can be waiting
// at once.
void PauseMenu::OpenMessageYield(float waitTime, std::string text) {
    host_.StartSequence(MessageAfter(waitTime, std::move(text)));
}

Sequence PauseMenu::MessageAfter(float waitTime, std::string text) {
    co_await WaitUnscaled(waitTime);
    OpenMessage(text);
}

// There is one banner, so a new message replaces the text on show and restarts both tweens.
void PauseMenu::OpenMessage(const std::string& text) {
    world_.widgets.SetText("messageLabel", text);
    world_.widgets.SetShown("messageParent", true);
    messageFade = MessageFadeSeconds(text, world_.eventLevel);
    if (SceneObject* pivot = world_.widgets.Find("messagePivot"))
        if (auto* t = pivot->GetComponent<TweenPosition>()) t->Replay();
    if (SceneObject* banner = world_.widgets.Find("messageParent"))
        if (auto* t = banner->GetComponent<TweenAlpha>()) {
            // Set before Replay so that the fade runs for this message's time and not the previous
            // one's.
            t->duration = messageFade;
            t->Replay();
        }
}

}  // namespace nl
