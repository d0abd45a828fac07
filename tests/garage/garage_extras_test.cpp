// The garage's smaller rules: the settings over a blurred still, the help bubbles, the upgrade effect
// with its install sounds, the first car settling, and what the graphics level changes.
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/menus/paint_menu.h"
#include "garage/menus/question_mark_button.h"
#include "garage/menus/tuning_color_setter.h"
#include "garage/menus/upgrades_menu.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Runs the garage frame by frame and checks what shows on screen and which sounds were played: the
// still behind the settings, the help bubbles, the upgrade effect, and the first car's opening
// frames with the graphics levels. Timing matters throughout, because several of these effects
// settle a frame or more after the operation that starts them. The tests therefore choose between
// Call, which adds one frame, and a bare CallOperation or Click followed by a frame count of their
// own.
TEST_F(Garage, TheSettingsSitOverABlurredStillAndTheBackStepBringsTheLiveViewBack) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("DriveButton");
    ASSERT_TRUE(mg->mainCamera && mg->renderedTextureObject);
    EXPECT_FALSE(mg->renderedTextureObject->activeSelf());
    Call("OpenSettings");
    // The still needs more than the one frame Call has run: the camera must draw into its texture
    // before it can be switched off.
    Frames(2);
    EXPECT_FALSE(mg->mainCamera->isActiveAndEnabled()) << "the 3D view is not drawn behind the settings";
    EXPECT_TRUE(mg->renderedTextureObject->activeSelf());
    EXPECT_EQ(mg->renderedTextureObject->GetComponent<UiTexture>()->mainTexture,
              mg->mainCamera->targetTexture)
        << "the still is the camera's last picture";
    EXPECT_TRUE(mg->blurEffect->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(mg->blurEffect->blurSize, 6);
    Call("BackButton");
    EXPECT_TRUE(mg->mainCamera->isActiveAndEnabled());
    // A camera still aimed at the texture would be enabled and yet leave the screen without the 3D
    // view.
    EXPECT_FALSE(mg->mainCamera->renderToTexture);
    EXPECT_FALSE(mg->renderedTextureObject->activeSelf());
    EXPECT_FALSE(mg->blurEffect->isActiveAndEnabled());
    EXPECT_TRUE(mg->driveMenu->isOpen()) << "the menu under the settings is back";
    // Over an editor the colour strip goes with the menu, and comes back with it.
    Call("OpenFullPaint");
    ASSERT_TRUE(mg->tuningColorSetter->colorSetterParent->activeInHierarchy());
    Call("OpenSettings");
    // The strip's state is read through its parents, so hiding it along with its menu counts as
    // hidden whatever its own flag says.
    EXPECT_FALSE(mg->tuningColorSetter->colorSetterParent->activeInHierarchy());
    Call("BackButton");
    EXPECT_TRUE(mg->tuningColorSetter->colorSetterParent->activeInHierarchy());
    EXPECT_TRUE(mg->paintMenu->editing());
    Call("BackButton");
    Call("BackButton");
    Call("BackButton");
    Call("DriveButton");
    // Closed before the still was taken: the live view is back all the same.
    Call("OpenSettings");
    mg->CallOperation("BackButton");
    // Enough frames for a still that was left pending to come up, which is what must not happen.
    Frames(3);
    EXPECT_TRUE(mg->mainCamera->isActiveAndEnabled());
    EXPECT_FALSE(mg->renderedTextureObject->activeSelf());
}

TEST_F(Garage, AHelpBubbleShowsItsButtonsExplanationAndClosesOnTheBackStep) {
    Open();
    Call("DisableCareerCreatedParent");
    Call("OpenCars");
    Call("OpenUpgrade");
    auto* help = scene->Find("UpgradeQuestionMark")->GetComponent<QuestionMarkButton>();
    ASSERT_TRUE(help);
    EXPECT_FALSE(mg->questionParent->activeSelf());
    // Click goes to the widget and not through Call, so the frame has to be run by hand.
    scene->Find("UpgradeQuestionMark")->GetComponent<UiButton>()->Click();
    Frames(1);
    EXPECT_TRUE(mg->questionParent->activeSelf());
    // With an empty ID the text comparison below could hold without any explanation being shown.
    EXPECT_FALSE(help->explanationId.empty());
    EXPECT_EQ(mg->questionLabel->text, Strings::Get(help->explanationId));
    Call("BackButton");
    EXPECT_FALSE(mg->questionParent->activeSelf());
    EXPECT_TRUE(mg->upgradesMenu->isOpen()) << "the back step closed the bubble only";
    // The paint editor's bubble says what the open editor does.
    Call("BackButton");
    Call("OpenFullPaint");
    scene->Find("PaintQuestionMark")->GetComponent<UiButton>()->Click();
    Frames(1);
    EXPECT_NE(mg->questionLabel->text.find("光泽"), std::string::npos) << mg->questionLabel->text;
    scene->Find("QuestionClose")->GetComponent<UiButton>()->Click();
    Frames(1);
    EXPECT_FALSE(mg->questionParent->activeSelf()) << "a tap on the bubble closes it";
}

TEST_F(Garage, AnUpgradeRisesOverItsButtonWithOneOfTheInstallSounds) {
    Open();
    Call("DisableCareerCreatedParent");
    Prefs::SetInt("Cash", 1000000);
    Call("OpenCars");
    Call("OpenUpgrade");
    UpgradesMenu& u = *mg->upgradesMenu;
    // The last check counts distinct clips against this number, so the test stops here if the set
    // has another size.
    ASSERT_EQ(mg->installPartClips.size(), 3u);
    Call("UpgradeTurbo");
    ASSERT_TRUE(u.upgradeEffectParent->activeSelf());
    EXPECT_EQ(u.upgradeEffectParent->GetComponent<UiRect>()->offset,
              u.areas[1].button->gameObject->GetComponent<UiRect>()->offset)
        << "over the pressed button";
    // Runs 61 frames, just over a second.
    Seconds(1);
    EXPECT_FALSE(u.upgradeEffectParent->activeSelf()) << "its tween hides it again";
    ASSERT_FALSE(mg->clickAudioSource->played().empty());
    EXPECT_EQ(mg->clickAudioSource->played().back(), mg->upgradeClip);
    // Every press plays one of the install clips; over many presses each of them comes up.
    for (int i = 0; i < 30; ++i) Call(i % 2 ? "UpgradeEngine" : "UpgradeTires");
    // Holds addresses, so repeats of a clip count once. As each clip heard is also checked against
    // the install set, a size of 3 means that the whole set was played.
    std::set<const AudioClip*> heard;
    for (const auto& clip : mg->effectAudioSource->played()) {
        bool install = false;
        for (const auto& c : mg->installPartClips) install |= c == clip;
        EXPECT_TRUE(install) << "only install sounds on the effect source";
        heard.insert(clip.get());
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Garage, TheFirstCarIsShownAgainAfterItsFirstFrameAndTheGarageDrawsNoShadowMaps) {
    // The steps of Open() written out without its three closing frames, which would use up the
    // very frames sampled below.
    SceneManager::Unload();
    TheManager::Reset();
    Time::Reset();
    loop.Reset();
    scene = &SceneManager::LoadSceneNow(MainGarageManager::kSceneName);
    mg = scene->FindComponent<MainGarageManager>();
    ASSERT_TRUE(mg);
    SceneObject* car = mg->showroom->shownCar();
    ASSERT_TRUE(car);
    std::vector<bool> shown;
    // Sampled after each frame: the car is drawn once, hidden for the second frame, then shown for
    // good.
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        shown.push_back(car->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true}));
    for (int level : {0, 1, 2}) {
        Prefs::SetInt("CurrentGraphicsLevel", level);
        mg->SetGraphicsQuality();
        EXPECT_FALSE(mg->directionalLight->shadows) << level;
        // The effect is optional on this camera; where it exists, it runs at level 2 and is off at
        // 0 and 1.
        if (auto* ao = mg->myCamera->GetComponent<AmbientOcclusionEffect>()) {
            EXPECT_EQ(ao->isActiveAndEnabled(), level == 2) << level;
        }
    }
}

}  // namespace
}  // namespace nl::test
