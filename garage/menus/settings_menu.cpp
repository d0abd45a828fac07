#include "garage/menus/settings_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/menus/main_menu.h"
#include "profile/prefs.h"

namespace nl {

using namespace garage_ui;

void SettingsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "SettingsParent", parent);
    Box(s, "Back", root, {{0.5f, 0.5f}, {0, -40}, {1000, 500}}, {0.04f, 0.05f, 0.09f, 0.94f}, 10);
    auto row = [&](const char* title, float y) {
        Text(s, std::string(title), root, title, 24, {{0.5f, 0.5f}, {-330, y}, {300, 40}}, kDim, -1, 11);
    };
    auto choice = [&](const char* name, const char* text, float x, float y, std::function<void()> fn) {
        return Button(s, name, root, text, {{0.5f, 0.5f}, {x, y}, {180, 54}}, std::move(fn), kInactive, 22, 11);
    };
    float y = 180;
    row("UNITS  单位", y);
    kmButton = choice("KmButton", "KM  公里", -20, y, [this] { mg.CallOperation("UseKM"); });
    mileButton = choice("MileButton", "MILE  英里", 180, y, [this] { mg.CallOperation("UseMile"); });
    y -= 70;
    row("CONTROLS  操控", y);
    const char* controls[3] = {"ARROWS  箭头", "WHEEL  方向盘", "TILT  重力"};
    const char* controlOps[3] = {"ActivateArrowsController", "ActivateSteeringController", "ActivateTiltController"};
    for (int i = 0; i < 3; ++i)
        controllerButtons[i] = choice((std::string("Controller") + char('0' + i)).c_str(), controls[i], -20 + i * 200.0f,
                                      y, [this, op = std::string(controlOps[i])] { mg.CallOperation(op); });
    y -= 70;
    row("GRAPHICS  画质", y);
    const char* levels[3] = {"LOW  低", "MEDIUM  中", "HIGH  高"};
    const char* levelOps[3] = {"LowGraphics", "MediumGraphics", "HighGraphics"};
    for (int i = 0; i < 3; ++i)
        graphicsButtons[i] = choice((std::string("Graphics") + char('0' + i)).c_str(), levels[i], -20 + i * 200.0f, y,
                                    [this, op = std::string(levelOps[i])] { mg.CallOperation(op); });
    y -= 70;
    row("CAMERA  视距", y);
    cameraViewDistanceSlider = Slider(s, "CameraViewDistanceSlider", root, {{0.5f, 0.5f}, {180, y}, {560, 18}}, 0.4f,
                                      [this](float v) { SetCameraViewDistance(v); });
    y -= 60;
    row("VOLUME  音量", y);
    audioVolumeSlider = Slider(s, "AudioVolumeSlider", root, {{0.5f, 0.5f}, {180, y}, {560, 18}}, 1,
                               [this](float v) { SetAudioVolume(v); });
    for (UiSlider* sl : {cameraViewDistanceSlider, audioVolumeSlider})
        for (SceneObject* o : {sl->gameObject, sl->foreground}) o->GetComponent<UiRect>()->depth = 12;
    y -= 72;
    const float w = 190;
    Button(s, "AddMoneyButton", root, "+1000 $  视频", {{0.5f, 0.5f}, {-300, y}, {w, 60}}, [this] { mg.CallOperation("AddMoney"); },
           kAccent, 22, 11);
    Button(s, "RewardedDiamondButton", root, "+1 ♦  视频", {{0.5f, 0.5f}, {-100, y}, {w, 60}},
           [this] { mg.CallOperation("ShowRewardedVideo"); }, kAccent, 22, 11);
    Button(s, "RateButton", root, "RATE  评分", {{0.5f, 0.5f}, {100, y}, {w, 60}}, [this] { mg.CallOperation("OpenRatingPrompt"); },
           kButton, 22, 11);
    Button(s, "FollowButton", root, "FOLLOW  关注", {{0.5f, 0.5f}, {300, y}, {w, 60}},
           [this] { mg.CallOperation("OpenFollowPrompt"); }, kButton, 22, 11);
    y -= 68;
    Button(s, "PrivacyButton", root, "PRIVACY  隐私", {{0.5f, 0.5f}, {-100, y}, {w, 56}},
           [this] { mg.CallOperation("OpenPrivacyPolicy"); }, kButton, 22, 11);
    Button(s, "ExitGameButton", root, "EXIT  退出", {{0.5f, 0.5f}, {100, y}, {w, 56}}, [this] { mg.CallOperation("ExitGameButton"); },
           {0.55f, 0.12f, 0.1f, 1}, 22, 11);
    root->SetActive(false);
}

void SettingsMenu::Highlight(const std::array<UiButton*, 3>& buttons, int chosen) {
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) buttons[i]->SetDefaultColor(i == chosen ? kActive : kInactive);
}

void SettingsMenu::ShowStored() {
    // Another stored value highlights nothing.
    Highlight(controllerButtons, Prefs::GetInt("CurrentControllerType"));
    Highlight(graphicsButtons, Prefs::GetInt("CurrentGraphicsLevel"));
    const bool km = Prefs::GetString("DistanceUnit") != "Mile";
    kmButton->SetDefaultColor(km ? kActive : kInactive);
    mileButton->SetDefaultColor(km ? kInactive : kActive);
    const float m = Prefs::GetFloat("CarViewDistanceMultiplier", 1.0f);
    cameraViewDistanceSlider->value = std::isfinite(m) ? std::clamp((m - 0.9f) / 0.25f, 0.0f, 1.0f) : 0.4f;
    const float v = Prefs::GetFloat("AudioVolume", 1.0f);
    audioVolumeSlider->value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    for (UiSlider* sl : {cameraViewDistanceSlider, audioVolumeSlider})
        if (auto* fill = sl->foreground->GetComponent<UiSprite>()) fill->fillAmount = sl->value;
}

void SettingsMenu::Open() {
    if (isOpen()) return;
    // The panel of the menu underneath goes away and comes back on the back step.
    under = nullptr;
    if (mg.mainMenu->isOpen())
        under = mg.mainMenu->root;
    else if (Menu* m = mg.MenuFor(mg.currentMenu); m && m->isOpen())
        under = m->root;
    if (under) under->SetActive(false);
    ShowStored();
    root->SetActive(true);
    FadeIn(root);
    mg.currentAltMenu = "SettingsMenu";
    // The showroom behind stops drawing: a blurred still of it stays under the overlay.
    mg.FreezeFrame();
    if (mg.topLeftButtonsParent) mg.topLeftButtonsParent->SetActive(false);
    if (mg.backButtonObject) mg.backButtonObject->SetActive(true);
    mg.StartSequence(mg.ChangeTitle(title));
}

void SettingsMenu::Back() {
    root->SetActive(false);
    if (under) under->SetActive(true);
    under = nullptr;
    mg.currentAltMenu.clear();
    mg.DisableBlur();
    if (mg.topLeftButtonsParent) mg.topLeftButtonsParent->SetActive(true);
    Menu* m = mg.MenuFor(mg.currentMenu);
    const bool first = mg.mainMenu->isOpen();
    if (mg.backButtonObject) mg.backButtonObject->SetActive(!first && m && m->hasBack());
    mg.StartSequence(mg.ChangeTitle(first || !m ? "车库" : m->title));
    mg.UpdateKMLabels();
}

void SettingsMenu::SetGraphics(int level) {
    Prefs::SetInt("CurrentGraphicsLevel", level);
    Highlight(graphicsButtons, level);
    mg.SetGraphicsQuality();
}

void SettingsMenu::SetController(int type) {
    Prefs::SetInt("CurrentControllerType", type);
    Highlight(controllerButtons, type);
}

void SettingsMenu::SetCameraViewDistance(float v) {
    if (!std::isfinite(v)) return;
    Prefs::SetFloat("CarViewDistanceMultiplier", std::clamp(v, 0.0f, 1.0f) * 0.25f + 0.9f);
}

void SettingsMenu::SetAudioVolume(float v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    Prefs::SetFloat("AudioVolume", v);
    AudioListener::SetVolume(v);
}

}  // namespace nl
