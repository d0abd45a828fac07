/*
 * Builds the settings overlay and keeps its widgets in step with the stored preferences. Every
 * button sends a named operation through ctx.routes, while the two sliders call
 * SetCameraViewDistance and SetAudioVolume directly. Those setters, like SetGraphics and
 * SetController, store the value and then redraw the widget, so a change that did not come from
 * the widget still shows on it. Open covers the menu underneath and Back uncovers it;
 * ctx.state.currentMenu is not written in between, which is how Back finds the menu to return to.
 * Build must run before Open, since ShowStored uses the unit buttons and sliders unchecked.
 */
#include "garage/menus/settings_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/strings.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_context.h"
#include "garage/garage_ui.h"
#include "garage/menus/main_menu.h"
#include "profile/prefs.h"

namespace nl {

using namespace garage_ui;

// Rows are laid out downwards by one running y: 180, 110, 40, -30, -90, -162 and -230. The backing
// box spans 210 to -290, so an added row has to fit in that space or the box must grow with it.
void SettingsMenu::Build(Scene& s, SceneObject* parent) {
    root = Panel(s, "SettingsParent", parent);
    Box(s, "Back", root, {{0.5f, 0.5f}, {0, -40}, {1000, 500}}, {0.04f, 0.05f, 0.09f, 0.94f}, 10);
    auto row = [&](const char* id, float y) {
        ShowTextOf(Text(s, id, root, "", 24, {{0.5f, 0.5f}, {-330, y}, {300, 40}}, kDim, -1, 11), id);
    };
    auto button = [&](const char* name, const char* id, Place at, std::function<void()> fn, Color c) {
        UiButton* b = Button(s, name, root, " ", at, std::move(fn), c, 22, 11);
        ShowTextOf(LabelOf(b), id);
        return b;
    };
    // Choice buttons start in the inactive colour; the stored choice is lit by ShowStored each
    // time the overlay opens.
    auto choice = [&](const char* name, const char* id, float x, float y, std::function<void()> fn) {
        return button(name, id, {{0.5f, 0.5f}, {x, y}, {180, 54}}, std::move(fn), kInactive);
    };
    float y = 180;
    row(TextId("settings.units"), y);
    kmButton = choice("KmButton", TextId("settings.km"), -20, y, [this] { ctx.routes.Operate("UseKM"); });
    mileButton =
        choice("MileButton", TextId("settings.mile"), 180, y, [this] { ctx.routes.Operate("UseMile"); });
    y -= 70;
    row(TextId("settings.controls"), y);
    const char* controls[3] = {TextId("settings.arrows"), TextId("settings.wheel"), TextId("settings.tilt")};
    const char* controlOps[3] = {"ActivateArrowsController", "ActivateSteeringController",
                                 "ActivateTiltController"};
    // The index in the array is also the number Highlight compares with the stored one, so the
    // order of these buttons must match the stored numbering. The operation name is copied into
    // the lambda because i and the array are gone by the time the button is pressed.
    for (int i = 0; i < 3; ++i)
        controllerButtons[i] =
            choice((std::string("Controller") + char('0' + i)).c_str(), controls[i], -20 + i * 200.0f, y,
                   [this, op = std::string(controlOps[i])] { ctx.routes.Operate(op); });
    y -= 70;
    row(TextId("settings.graphics"), y);
    const char* levels[3] = {TextId("settings.low"), TextId("settings.medium"), TextId("settings.high")};
    const char* levelOps[3] = {"LowGraphics", "MediumGraphics", "HighGraphics"};
    for (int i = 0; i < 3; ++i)
        graphicsButtons[i] =
            choice((std::string("Graphics") + char('0' + i)).c_str(), levels[i], -20 + i * 200.0f, y,
                   [this, op = std::string(levelOps[i])] { ctx.routes.Operate(op); });
    y -= 70;
    row(TextId("settings.camera"), y);
    // The start position 0.4 stands for a multiplier of 1, as 0.4 * 0.25 + 0.9 = 1.
    cameraViewDistanceSlider =
        Slider(s, "CameraViewDistanceSlider", root, {{0.5f, 0.5f}, {180, y}, {560, 18}}, 0.4f,
               [this](float v) { SetCameraViewDistance(v); });
    y -= 60;
    row(TextId("settings.volume"), y);
    audioVolumeSlider = Slider(s, "AudioVolumeSlider", root, {{0.5f, 0.5f}, {180, y}, {560, 18}}, 1,
                               [this](float v) { SetAudioVolume(v); });
    // Lifts each slider's track and fill above the backing box at depth 10 and the texts at 11.
    // Both objects need a UiRect, since the result is used unchecked.
    for (UiSlider* sl : {cameraViewDistanceSlider, audioVolumeSlider})
        for (SceneObject* o : {sl->gameObject, sl->foreground}) o->GetComponent<UiRect>()->depth = 12;
    y -= 72;
    // Button centres are 200 apart, so a width of 190 leaves a gap of 10 in both of the last rows.
    const float w = 190;
    button(
        "AddMoneyButton", TextId("settings.videoCash"), {{0.5f, 0.5f}, {-300, y}, {w, 60}},
        [this] { ctx.routes.Operate("AddMoney"); }, kAccent);
    button(
        "RewardedDiamondButton", TextId("settings.videoDiamond"), {{0.5f, 0.5f}, {-100, y}, {w, 60}},
        [this] { ctx.routes.Operate("ShowRewardedVideo"); }, kAccent);
    button(
        "RateButton", TextId("settings.rate"), {{0.5f, 0.5f}, {100, y}, {w, 60}},
        [this] { ctx.routes.Operate("OpenRatingPrompt"); }, kButton);
    button(
        "FollowButton", TextId("settings.follow"), {{0.5f, 0.5f}, {300, y}, {w, 60}},
        [this] { ctx.routes.Operate("OpenFollowPrompt"); }, kButton);
    y -= 68;
    // The languages by their own names, so a player finds theirs whatever the screen shows now.
    button(
        "EnglishButton", TextId("settings.english"), {{0.5f, 0.5f}, {-300, y}, {w, 56}},
        [this] { ctx.routes.Operate("SetLanguage", language::kEnglish); }, kButton);
    button(
        "PrivacyButton", TextId("settings.privacy"), {{0.5f, 0.5f}, {-100, y}, {w, 56}},
        [this] { ctx.routes.Operate("OpenPrivacyPolicy"); }, kButton);
    button("ExitGameButton", TextId("settings.exit"), {{0.5f, 0.5f}, {100, y}, {w, 56}},
           [this] { ctx.routes.Operate("ExitGameButton"); }, {0.55f, 0.12f, 0.1f, 1});
    button(
        "ChineseButton", TextId("settings.chinese"), {{0.5f, 0.5f}, {300, y}, {w, 56}},
        [this] { ctx.routes.Operate("SetLanguage", language::kChinese); }, kButton);
    root->SetActive(false);
}

// Colours all three buttons on each call, so the previous choice goes dark without being
// remembered. Empty slots are skipped.
void SettingsMenu::Highlight(const std::array<UiButton*, 3>& buttons, int chosen) {
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) buttons[i]->SetDefaultColor(i == chosen ? kActive : kInactive);
}

void SettingsMenu::ShowStored() {
    // Another stored value highlights nothing.
    Highlight(controllerButtons, Prefs::GetInt("CurrentControllerType"));
    Highlight(graphicsButtons, Prefs::GetInt("CurrentGraphicsLevel"));
    // Anything other than "Mile" counts as kilometres, so exactly one of the two unit buttons is
    // lit.
    const bool km = Prefs::GetString("DistanceUnit") != "Mile";
    kmButton->SetDefaultColor(km ? kActive : kInactive);
    mileButton->SetDefaultColor(km ? kInactive : kActive);
    // The inverse of SetCameraViewDistance: a stored 1.025 gives (1.025 - 0.9) / 0.25 = 0.5.
    // Values outside 0.9 to 1.15 stop at the slider's ends, and a non-finite one shows as the
    // default 0.4. Change both formulas together.
    const float m = Prefs::GetFloat("CarViewDistanceMultiplier", 1.0f);
    ShowOn(cameraViewDistanceSlider, std::isfinite(m) ? std::clamp((m - 0.9f) / 0.25f, 0.0f, 1.0f) : 0.4f);
    const float v = Prefs::GetFloat("AudioVolume", 1.0f);
    ShowOn(audioVolumeSlider, std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f);
}

void SettingsMenu::ShowOn(UiSlider* slider, float value) {
    // Shown only: the slider's own report would store the value again.
    slider->value = value;
    // The fill is drawn from fillAmount, not from value, so both have to be written for the bar to
    // move.
    if (auto* fill = slider->foreground->GetComponent<UiSprite>()) fill->fillAmount = value;
}

void SettingsMenu::Open() {
    // A second call while open would cover the menu again and replay the fade.
    if (isOpen()) return;
    // The panel of the menu underneath goes away and comes back on the back step.
    ctx.routes.CoverMenu(true, under);
    // The widgets are filled in before the panel becomes active, so it never appears with the
    // values of its last opening.
    ShowStored();
    root->SetActive(true);
    FadeIn(root);
    ctx.state.currentAltMenu = "SettingsMenu";
    // The showroom behind stops drawing: a blurred still of it stays under the overlay.
    ctx.routes.FreezeFrame();
    if (ctx.state.topLeftButtonsParent) ctx.state.topLeftButtonsParent->SetActive(false);
    if (ctx.state.backButtonObject) ctx.state.backButtonObject->SetActive(true);
    ctx.routes.ShowTitle(title);
}

void SettingsMenu::Back() {
    root->SetActive(false);
    // From here on each step of Open is undone: the menu is uncovered, the overlay's name cleared,
    // the blur removed and the top-left buttons shown again.
    ctx.routes.CoverMenu(false, under);
    ctx.state.currentAltMenu.clear();
    ctx.routes.DisableBlur();
    if (ctx.state.topLeftButtonsParent) ctx.state.topLeftButtonsParent->SetActive(true);
    Menu* m = ctx.routes.MenuFor(ctx.state.currentMenu);
    const bool first = ctx.routes.FirstMenuOpen();
    // The back button stays only if the menu returned to has a back step of its own and is not the
    // first menu.
    if (ctx.state.backButtonObject) ctx.state.backButtonObject->SetActive(!first && m && m->hasBack());
    // The null test comes before m->title, so an unknown current menu falls back to the garage
    // title.
    ctx.routes.ShowTitle(first || !m ? TextId("garage.title.garage") : m->title);
    // The distance unit may have been switched while the overlay was open.
    ctx.routes.UpdateKMLabels();
}

void SettingsMenu::SetGraphics(int level) {
    // Stored before SetGraphicsQuality runs, because that call is not handed the level.
    Prefs::SetInt("CurrentGraphicsLevel", level);
    Highlight(graphicsButtons, level);
    ctx.routes.SetGraphicsQuality();
}

void SettingsMenu::SetController(int type) {
    Prefs::SetInt("CurrentControllerType", type);
    Highlight(controllerButtons, type);
}

void SettingsMenu::SetCameraViewDistance(float v) {
    // std::clamp lets NaN through, so a non-finite value is dropped here and the stored distance
    // stays as it was.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    // Slider 0 stores 0.9, slider 1 stores 1.15.
    Prefs::SetFloat("CarViewDistanceMultiplier", v * 0.25f + 0.9f);
    ShowOn(cameraViewDistanceSlider, v);  // a script's or a key's change moves the slider too
}

void SettingsMenu::SetAudioVolume(float v) {
    if (!std::isfinite(v)) return;
    // The clamped value is what gets stored, played and shown: an input of 1.4 becomes 1 in all
    // three places.
    v = std::clamp(v, 0.0f, 1.0f);
    Prefs::SetFloat("AudioVolume", v);
    AudioListener::SetVolume(v);
    ShowOn(audioVolumeSlider, v);
}

}  // namespace nl
