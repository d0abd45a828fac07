// The loading scene, the fades and blur ramp in unscaled time, the music intro, the screenshot key,
// the permission panels and the rewarded-video timer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/modules.h"
#include "engine/application.h"
#include "engine/audio/audio_source.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/platform/adverts.h"
#include "engine/platform/permissions.h"
#include "engine/platform/screenshots.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/music_player.h"
#include "shell/permission_check.h"
#include "shell/rewarded_ad_timer.h"
#include "shell/scene_loader.h"
#include "shell/take_screenshot.h"
#include "shell/ui_effects.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// Runs the shell's components in an empty scene, stepping the game loop by sixtieths of a second
// so that fades, music, scene loads and key presses fall on known frames. Most tests create
// objects, set their public fields, run some frames and then look at the outcome. Several stop
// scaled time to act as a paused game. State outside the scene, such as the screenshot and
// permission hooks, is shared by the whole process, so the tests that set it also put it back.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        Input::Reset();
        SceneManager::RegisterBuilder("ShellTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("ShellTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        // The time scale is shared by the process, and some tests end with it at 0.
        Time::timeScale = 1;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlasts the
    // scene.
    test::TempProfile profile;
};

// Half a second is 30 frames, so alpha drops by about 1/30 a frame. The object must survive all 30
// and be gone after frame 31.
TEST_F(Shell, FadeOutRemovesItsObjectTheFrameAfterItsDurationEvenWhilePaused) {
    Time::timeScale = 0;
    auto* o = scene->CreateObject("toast");
    auto* panel = o->AddComponent<UiPanel>();
    auto* fade = o->AddComponent<StartAlphaFaderUpdate>();
    fade->duration = 0.5f;
    EXPECT_EQ(panel->alpha, 1);
    float last = 1;
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        // Stops the test if the object went early, because panel would then point to a destroyed
        // component.
        ASSERT_NE(scene->Find("toast"), nullptr) << frame;
        EXPECT_LT(panel->alpha, last) << frame;
        EXPECT_GE(panel->alpha, 0) << frame;
        last = panel->alpha;
    }
    // Rounding may leave the thirtieth step just short of zero, so anything below one frame's
    // share passes.
    EXPECT_LT(last, 1 / 30.f + 1e-4);
    Frames(1);
    EXPECT_EQ(scene->Find("toast"), nullptr);
}

TEST_F(Shell, FadeInStopsAtFullAlphaEvenWhilePaused) {
    Time::timeScale = 0;
    auto* o = scene->CreateObject("panel");
    auto* panel = o->AddComponent<UiPanel>();
    o->AddComponent<AlphaFaderClose>()->duration = 0.5f;
    // The fade makes the panel transparent as soon as it is added, before a frame has run.
    EXPECT_EQ(panel->alpha, 0);
    Frames(15);
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-4);
    // 75 frames in all, well beyond the 30 the fade needs, so alpha must stop at exactly 1 and not
    // run past it.
    Frames(60);
    EXPECT_EQ(panel->alpha, 1);
}

// Gives the IncreaseBlur sequence a component to run on. The blur must be assigned before the
// first frame, because Start passes it on.
class BlurRunner : public Component {
public:
    BlurEffect* blur = nullptr;
    void Start() override { StartSequence(TheManager::IncreaseBlur(6, 1, blur)); }
};

TEST_F(Shell, BlurRampsUpInUnscaledTimeWhilePaused) {
    Time::timeScale = 0;
    auto* cam = scene->CreateObject("camera");
    auto* blur = cam->AddComponent<BlurEffect>();
    // Starts disabled and at 3, so the checks after one frame prove that the ramp enables the
    // effect and begins at 0 whatever was there before.
    blur->SetEnabled(false);
    blur->blurSize = 3;
    cam->AddComponent<BlurRunner>()->blur = blur;
    Frames(1);
    EXPECT_TRUE(blur->enabled());
    EXPECT_EQ(blur->blurSize, 0);
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_GT(blur->blurSize, last);
        last = blur->blurSize;
    }
    EXPECT_NEAR(blur->blurSize, 3, 0.25f);  // half way after half the time
    // By now 71 frames have run, more than the ramp's one second, and the blur must rest exactly
    // on its target of 6.
    Frames(40);
    EXPECT_EQ(blur->blurSize, 6);
}

// At 1000 samples a second a 3 second clip has 3000 samples. The constant level is enough, as the
// tests look at which clip is set and whether it plays, not at the sound.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name) {
    return AudioClip::FromSamples(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

TEST_F(Shell, MusicLoopStartsTwoHundredthsBeforeTheIntroEnds) {
    auto* o = scene->CreateObject("music");
    auto* source = o->AddComponent<AudioSource>();
    auto* music = o->AddComponent<MusicPlayer>();
    music->intro = Clip(3.0f, "intro");
    music->loop = Clip(2.0f, "loop");
    Frames(1);
    // Measured from after the frame that started the intro.
    const float started = Time::unscaledTime;
    EXPECT_EQ(source->clip, music->intro);
    float switched = -1;
    // 400 frames are over 6 seconds, twice the intro. If the loop never starts, switched stays at
    // -1 and the lower bound below fails.
    for (int i = 0; i < 400 && switched < 0; ++i) {
        Frames(1);
        if (source->clip == music->loop) switched = Time::unscaledTime - started;
    }
    EXPECT_GE(switched, 2.98f - 1e-4);
    // The player can act only once a frame, so the change may come up to one frame after 2.98 s.
    EXPECT_LE(switched, 2.98f + 1 / 60.f + 1e-4);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Shell, AStoppedIntroDoesNotStartTheLoopButOneThatRanOutDoes) {
    struct Case {
        const char* what;
        bool stop;  // stopped by hand at 1 s, else one long frame runs over the intro's end
        bool loopStarts;
    };
    for (auto c : {Case{"stopped", true, false}, Case{"ran out in a long frame", false, true}}) {
        auto* o = scene->CreateObject("music");
        auto* source = o->AddComponent<AudioSource>();
        auto* music = o->AddComponent<MusicPlayer>();
        music->intro = Clip(3.0f, "intro");
        music->loop = Clip(2.0f, "loop");
        Frames(60);
        ASSERT_EQ(source->clip, music->intro) << c.what;
        if (c.stop) {
            source->Stop();
        } else {
            Frames(100);       // 2.68 s into the intro
            loop.Frame(0.5f);  // past its end before the player looks again
        }
        // Five more seconds, far beyond the intro's end. A stopped source and a finished one are
        // both silent, yet only the finished one may lead to the loop.
        Frames(300);
        EXPECT_EQ(source->clip == music->loop, c.loopStarts) << c.what;
        EXPECT_EQ(source->isPlaying(), c.loopStarts) << c.what;
        scene->Destroy(o);
        // A frame between the cases lets the destruction finish before the next music object is
        // made.
        Frames(1);
    }
}

TEST_F(Shell, MusicWithoutIntroLoopsAtOnce) {
    auto* o = scene->CreateObject("music");
    auto* music = o->AddComponent<MusicPlayer>();
    music->loop = Clip(2.0f, "loop");
    Frames(1);
    // The test adds no AudioSource, so the one found here was supplied by the player.
    auto* source = o->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, music->loop);
    EXPECT_TRUE(source->loop);
    // Five seconds is more than twice the clip's length, so it can still be playing only by
    // looping.
    Frames(300);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Shell, F9WritesTheNextFreeNumbers) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("nl-shell-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Screenshots::SetFolder(dir);
    // Number 1 is taken, so the first shot must be screenshot2.png.
    std::ofstream(dir / "screenshot1.png") << "old";
    // Stands in for the renderer: it writes a small file and reports whether that worked.
    Screenshots::capture = [](const std::string& f) { return static_cast<bool>(std::ofstream(f) << "png"); };
    // Every scene takes F9, without its content asking: from a script's key line and from the keyboard.
    ASSERT_EQ(scene->FindComponents<TakeScreenshot>(true).size(), 1u);
    // Press and release go in separate frames, so each press is seen as a new one.
    PressKey("f9", true);
    Frames(1);
    PressKey("f9", false);
    Frames(1);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F9;
    HandleSdlEvent(e);
    Frames(1);
    // The same event is sent again as a release, with the key still set to F9.
    e.type = SDL_KEYUP;
    HandleSdlEvent(e);
    Frames(1);
    // Also of an open dialog, which takes the frame's key presses.
    MakeModal(scene->CreateObject("Dialog"), [] {})->gameObject->AddComponent<UiPanel>();
    Frames(1);
    PressKey("f9", true);
    Frames(1);
    PressKey("f9", false);
    Frames(1);
    EXPECT_TRUE(fs::exists(dir / "screenshot2.png"));
    EXPECT_TRUE(fs::exists(dir / "screenshot3.png"));
    EXPECT_TRUE(fs::exists(dir / "screenshot4.png")) << "none under the dialog";
    // Three presses use the numbers 2, 3 and 4. A fifth file would mean that one press was taken
    // twice.
    EXPECT_FALSE(fs::exists(dir / "screenshot5.png"));
    // The hook and the folder outlive the scene, so both are put back before the folder is
    // deleted.
    Screenshots::capture = nullptr;
    Screenshots::SetFolder({});
    fs::remove_all(dir);
}

// Records the hub's car as the target scene starts to build.
std::string carSeenByTarget;

TEST_F(Shell, LoadingSceneReReadsTheSelectedCarAndOpensTheTargetUnpaused) {
    SceneManager::RegisterBuilder("ShellTarget", [](Scene&) { carSeenByTarget = TheManager::currentCarID; });
    Prefs::SetString("CurrentCarID", "030");
    Prefs::SetInt("030", 1);  // only an owned car is ever the one driven
    // Differs from the saved id, so the target can see 030 only if the loader read the preference
    // again.
    TheManager::currentCarID = "010";
    carSeenByTarget.clear();
    Time::timeScale = 0;
    scene->CreateObject("button")->AddComponent<SceneOpenerButton>()->sceneName = "ShellTarget";
    scene->Find("button")->GetComponent<SceneOpenerButton>()->OnClick();
    // The click itself restores the time scale and stores the target's name, before a frame runs.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "ShellTarget");
    // The load replaces the fixture's scene, so the current one is asked for afresh each time.
    // Three frames are allowed for the way through the loader.
    for (int i = 0; i < 3 && SceneManager::current()->name != "ShellTarget"; ++i) Frames(1);
    EXPECT_EQ(SceneManager::current()->name, "ShellTarget");
    EXPECT_EQ(carSeenByTarget, "030");

    // A restart goes through the loader again with the same name.
    SceneLoaderManager::OpenThroughLoader(SceneManager::current()->name);
    // The first frame opens the loading scene and the second opens the target, so the loader is on
    // view for a frame even when the target is the scene just left.
    Frames(1);
    EXPECT_EQ(SceneManager::current()->name, SceneLoaderManager::kSceneName);
    Frames(1);
    EXPECT_EQ(SceneManager::current()->name, "ShellTarget");
}

TEST_F(Shell, QuitButtonAsksTheApplicationToQuit) {
    // The request is a static flag: cleared first so that the click must set it, and cleared again
    // so that it does not reach later tests.
    Application::quitRequested = false;
    scene->CreateObject("quit")->AddComponent<QuitGameButton>()->OnClick();
    EXPECT_TRUE(Application::quitRequested);
    Application::quitRequested = false;
}

// A minimal garage that makes itself the scene's controller, with the panels the permission code
// switches and a count of the thanks it receives. It is created before the buttons and checks that
// rely on it.
class Garage : public Component, public PermissionHost {
public:
    int thanked = 0;
    void Awake() override { scene().controller = this; }
    void PermissionGranted() override { ++thanked; }
};

TEST_F(Shell, APermissionRefusalIsCountedAndShown) {
    auto* g = scene->CreateObject("garage")->AddComponent<Garage>();
    g->permissionAskParent = scene->CreateObject("ask");
    g->permissionDeniedParent = scene->CreateObject("denied");
    g->permissionRequiredWindowParent = scene->CreateObject("window");
    // The denied panel and the window start hidden, so only the refusal can have shown them.
    g->permissionDeniedParent->SetActive(false);
    g->permissionRequiredWindowParent->SetActive(false);
    auto* button = scene->CreateObject("askButton")->AddComponent<AskPermissionButton>();
    // Starting from 2 shows that a refusal adds to the saved count, giving 3, and does not start
    // again at 1.
    Prefs::SetInt("DeniedPermission", 2);

    Permissions::platformAnswer = [](const std::string&) { return false; };
    button->OnClick();
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("DeniedPermission"), 3);
    EXPECT_FALSE(g->permissionAskParent->activeSelf());
    EXPECT_TRUE(g->permissionDeniedParent->activeSelf());
    EXPECT_TRUE(g->permissionRequiredWindowParent->activeSelf());
    EXPECT_EQ(g->thanked, 0);

    Permissions::platformAnswer = nullptr;  // desktop: granted
    button->OnClick();
    Frames(1);
    EXPECT_EQ(g->thanked, 1);
    // A grant leaves the count of refusals as it was.
    EXPECT_EQ(Prefs::GetInt("DeniedPermission"), 3);
}

TEST_F(Shell, UnreadableContentShowsThePermissionPanel) {
    auto* g = scene->CreateObject("garage")->AddComponent<Garage>();
    g->mainButtonsParent = scene->CreateObject("mainButtons");
    g->upBarParent = scene->CreateObject("upBar");
    auto* panel = scene->CreateObject("required");
    auto* check = scene->CreateObject("check")->AddComponent<CheckPermission>();
    check->PermissionRequiredParent = panel;
    const std::string root = Resources::ContentRoot();
    // The root is shared by the process, so it points to a missing folder for one frame only and
    // is restored before anything is checked.
    Resources::SetContentRoot("/nonexistent-nightline-content");
    Frames(1);
    Resources::SetContentRoot(root);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(g->mainButtonsParent->activeSelf());
    EXPECT_FALSE(g->upBarParent->activeSelf());
}

TEST_F(Shell, OnlyTheFirstRewardedTimerOfTheProcessStartsFull) {
    // The count of timers lasts as long as the process, so it is reset for this one to be the
    // first.
    RewardedAdTimer::ResetStatics();
    auto* o = scene->CreateObject("timer");
    auto* sprite = o->AddComponent<UiSprite>();
    auto* button = o->AddComponent<UiButton>();
    // Empty and disabled to begin with, so the full sprite and the enabled button must come from
    // the timer.
    sprite->fillAmount = 0;
    button->SetIsEnabled(false);
    auto* timer = o->AddComponent<RewardedAdTimer>();
    timer->sprite = sprite;
    timer->button = button;
    Frames(2);
    EXPECT_EQ(RewardedAdTimer::opened, 1);
    EXPECT_EQ(RewardedAdTimer::value, 1);
    EXPECT_EQ(sprite->fillAmount, 1);
    EXPECT_TRUE(button->isEnabled);
    // This timer has neither sprite nor button and must still be counted.
    scene->CreateObject("second")->AddComponent<RewardedAdTimer>();
    Frames(1);
    EXPECT_EQ(RewardedAdTimer::opened, 2);
}

TEST_F(Shell, DataResetButtonLogsAndAsksTheAdvertService) {
    // Starts with no requests recorded, so the list compared below holds just the one this button
    // makes.
    Adverts::Reset();
    LogCapture log;
    scene->CreateObject("dell")->AddComponent<DellBtn>()->Dell();
    EXPECT_TRUE(log.Contains("DellBtn"));
    EXPECT_EQ(Adverts::requests(), std::vector<std::string>{"show CleanPackageData"});
}

TEST_F(Shell, TweenReplaysRestartTheirKindFromTheBeginningEvenWhilePaused) {
    struct Case {
        void (*replay)(SceneObject*);
        // A plain function pointer must match its return type exactly, which is why each lambda
        // below names Tweener* and not its own tween type.
        Tweener* (*add)(SceneObject*);
    };
    for (auto c : {Case{TheManager::AlphaTweener,
                        [](SceneObject* o) -> Tweener* { return o->AddComponent<TweenAlpha>(); }},
                   Case{TheManager::PositionTweener,
                        [](SceneObject* o) -> Tweener* { return o->AddComponent<TweenPosition>(); }},
                   Case{TheManager::ScaleTweener,
                        [](SceneObject* o) -> Tweener* { return o->AddComponent<TweenScale>(); }},
                   Case{TheManager::RotationTweener,
                        [](SceneObject* o) -> Tweener* { return o->AddComponent<TweenRotation>(); }},
                   Case{TheManager::ColorTweener,
                        [](SceneObject* o) -> Tweener* { return o->AddComponent<TweenColor>(); }}}) {
        Time::timeScale = 0;
        auto* o = scene->CreateObject("panel");
        o->AddComponent<UiPanel>();
        Tweener* tween = c.add(o);
        tween->duration = 0.5f;
        // 40 frames outlast the 30 of the half second, so the tween has finished before it is
        // replayed.
        Frames(40);
        ASSERT_FALSE(tween->enabled());  // a one-shot tween stops at its end
        c.replay(o);
        EXPECT_TRUE(tween->enabled());
        // The replay rewinds at once, without waiting for a frame.
        EXPECT_EQ(tween->tweenFactor(), 0);
        Frames(15);
        // 15 of 30 frames is half way. Each frame adds about 0.033, so the tolerance allows for
        // one frame more or less.
        EXPECT_NEAR(tween->tweenFactor(), 0.5f, 0.05f);
        scene->Destroy(o);
        Frames(1);
    }
    LogCapture log;
    TheManager::AlphaTweener(scene->CreateObject("plain"));  // reported, not a crash
    EXPECT_TRUE(log.Contains("has no TweenAlpha"));
}

}  // namespace
}  // namespace nl
