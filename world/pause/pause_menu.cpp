#include "world/pause/pause_menu.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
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
#include "world/menu_controller.h"
#include "world/pause/camera_modes.h"
#include "world/pause/freeze_frame.h"
#include "world/touch/touch_controls.h"
#include "world/world_hub.h"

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

void PauseMenu::PauseGame() {
    if (mc_.paused) return;
    if (mc_.carController) mc_.carController->SetEnabled(false);
    mc_.widgets.FadeIn("topBarParent");
    mc_.paused = true;
    if (mc_.hud) mc_.hud->EnableCarSounds(false);
    mc_.widgets.SetShown("gamePlayParent", false);
    mc_.widgets.SetShown("pauseParent", true);
    Time::timeScale = 0;
    if (mc_.hud) {
        mc_.hud->SaveCurrentValues();
        mc_.hud->UpdateTopBar();
        mc_.hud->RefreshPauseTotals();
    }
    mc_.widgets.SetShown("eventTriggerParent", false);
    mc_.widgets.SetValue("audioVolumeSlider", Stored("AudioVolume", 0, 1, 1));
    mc_.widgets.SetValue("cameraViewDistanceSlider", (Stored("CarViewDistanceMultiplier", 0.87f, 1.37f, 0.87f) - 0.87f) * 2);
    mc_.widgets.SetValue("arrowSensitivitySlider", Stored("ArrowSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("steeringWheelSensitivitySlider", Stored("SteeringWheelSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("tiltSensitivitySlider", Stored("TiltSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("guiSizeSlider", Stored("GuiSizeMultiplier", -0.6f, 0.4f, 0.35f) + 0.6f);
    AudioListener::SetPause(true);
    // The world stops behind a blurred still picture; the 3-D scene is no longer drawn.
    mc_.freezeFrame->Start(5);
}

void PauseMenu::SetBlur(float size) {
    if (size > 0) mc_.freezeFrame->Start(size);
    else mc_.freezeFrame->DisableBlur();
}

void PauseMenu::PlayGame() {
    if (mc_.carController) mc_.carController->SetEnabled(true);
    mc_.widgets.SetShown("topBarParent", true);
    Time::timeScale = 1;
    mc_.widgets.SetShown("pauseParent", false);
    mc_.widgets.SetShown("gamePlayParent", true);
    if (mc_.hud) {
        mc_.hud->EnableCarSounds(true);
        mc_.hud->UpdateDriveKM();
        mc_.hud->ResetCarInputs();
    }
    ApplyCameraDistance();
    mc_.freezeFrame->DisableBlur();
    mc_.paused = false;
    UseTPSCamera();
    AudioListener::SetPause(false);
}

void PauseMenu::Back() {
    if (!mc_.paused) return;
    if (mc_.widgets.ShownSelf("mapChallengeInfoParent"))
        mc_.widgets.SetShown("mapChallengeInfoParent", false);
    else if (mc_.widgets.ShownSelf("pauseSettingsParent"))
        OpenPauseGeneral();
    else
        PlayGame();
}

void PauseMenu::OpenPauseSettings() {
    mc_.widgets.SetShown("pauseGeneralParent", false);
    mc_.widgets.SetShown("pauseSettingsParent", true);
    mc_.widgets.SetValue("arrowSensitivitySlider", Stored("ArrowSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("steeringWheelSensitivitySlider", Stored("SteeringWheelSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("tiltSensitivitySlider", Stored("TiltSensitivity", -0.5f, 0.5f) + 0.5f);
    mc_.widgets.SetValue("guiSizeSlider", Stored("GuiSizeMultiplier", -0.6f, 0.4f, 0.35f) + 0.6f);
}

void PauseMenu::OpenPauseGeneral() {
    mc_.widgets.SetShown("pauseGeneralParent", true);
    mc_.widgets.SetShown("pauseSettingsParent", false);
}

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

void PauseMenu::ApplySensitivities() {
    if (mc_.touch) mc_.touch->ApplySettings();
}

void PauseMenu::ApplyCameraDistance() {
    CarCamera* cam = TheManager::carCamera;
    if (!cam) return;
    const float m = Stored("CarViewDistanceMultiplier", 0.87f, 1.37f, 0.87f);
    cam->distance = TheManager::stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1);
    cam->height = cam->templateHeight * ((m - 0.9f) * 0.3f + 1);
}

void PauseMenu::ShowController(int type) {
    if (type < 0 || type > 2) return;
    static const char* parents[3] = {"arrowsControllerParent", "steeringControllerParent", "tiltControllerParent"};
    static const char* buttons[3] = {"arrowsActivateButton", "steeringactivateButton", "tiltActivateButton"};
    for (int i = 0; i < 3; ++i) {
        mc_.widgets.SetShown(parents[i], i == type);
        mc_.widgets.SetColor(buttons[i], i == type ? kActivated : kDefault);
    }
    static const float nosY[3] = {0, 40, -100};
    if (SceneObject* nos = mc_.widgets.Find("nosPivot")) nos->transform.SetLocalPosition({0, nosY[type], 0});
    if (mc_.touch) mc_.touch->SetControllerType(type);
}

void PauseMenu::ActivateController(int type) {
    if (type < 0 || type > 2) return;
    Prefs::SetInt("CurrentControllerType", type);
    ShowController(type);
}

void PauseMenu::ChangeCamera() { mc_.cameras->ChangeCamera(); }
void PauseMenu::UseTPSCamera() { mc_.cameras->UseTPSCamera(); }
void PauseMenu::UseInsideCamera() { mc_.cameras->UseInsideCamera(); }
void PauseMenu::UseHoodCamera() { mc_.cameras->UseHoodCamera(); }

void PauseMenu::RestartGameButton() {
    if (leaveCo_) return;
    if (mc_.hud) mc_.hud->SaveCurrentValues();
    leaveCo_ = mc_.StartSequence(LeaveWorld(mc_.scene().name));
}

void PauseMenu::BackToGarageButton() {
    if (leaveCo_) return;
    if (mc_.hud) mc_.hud->SaveCurrentValues();
    leaveCo_ = mc_.StartSequence(LeaveWorld("MainGarage"));
}

Sequence PauseMenu::LeaveWorld(std::string scene) {
    mc_.widgets.SetShown("faderpanel", true);
    mc_.widgets.FadeIn("sceneLoadFade");
    co_await WaitUnscaled(0.3f);
    SceneLoaderManager::OpenThroughLoader(scene);
}

float PauseMenu::MessageFadeSeconds(const std::string& text, int eventLevel) {
    // Its length in characters: a Chinese character is three bytes of UTF-8 but one character.
    int characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return static_cast<float>(characters / (eventLevel == 0 ? 2 : 5));
}

void PauseMenu::OpenMessageYield(float waitTime, std::string text) {
    mc_.StartSequence(MessageAfter(waitTime, std::move(text)));
}

Sequence PauseMenu::MessageAfter(float waitTime, std::string text) {
    co_await WaitUnscaled(waitTime);
    OpenMessage(text);
}

void PauseMenu::OpenMessage(const std::string& text) {
    mc_.widgets.SetText("messageLabel", text);
    mc_.widgets.SetShown("messageParent", true);
    messageFade = MessageFadeSeconds(text, mc_.eventLevel);
    if (SceneObject* pivot = mc_.widgets.Find("messagePivot"))
        if (auto* t = pivot->GetComponent<TweenPosition>()) t->Replay();
    if (SceneObject* banner = mc_.widgets.Find("messageParent"))
        if (auto* t = banner->GetComponent<TweenAlpha>()) {
            t->duration = messageFade;
            t->Replay();
        }
}

}  // namespace nl
