// The world's camera modes (the cycle and the cinematic shots), the still picture behind the pause
// screen and dialogs, the starters' cursors on both maps with the shared information panel, the
// on-screen controls let go by neutral inputs, and the challenge title clear of the wallet bar.
#include <gtest/gtest.h>

#include <set>

#include "app/modules.h"
#include "car/car_records.h"
#include "car/vehicle_controller.h"
#include "controls/touch/arrows_control_button.h"
#include "controls/touch/gas_button.h"
#include "controls/touch/hand_brake_button.h"
#include "controls/touch/steering_wheel.h"
#include "controls/touch/touch_control_set.h"
#include "controls/vehicle_camera.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "freeroam_fixture.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "shell/scene_loader.h"
#include "support/temp_profile.h"
#include "world/areas/map_cursors.h"
#include "world/areas/mini_map.h"
#include "world/areas/shop_icons.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"
#include "world/hud/driving_hud.h"
#include "world/hud/world_widgets.h"
#include "world/menu_controller.h"
#include "world/pause/camera_modes.h"
#include "world/pause/freeze_frame.h"
#include "world/pause/pause_menu.h"
#include "world/touch/touch_controls.h"
#include "world/world_hub.h"

namespace nl::test {
namespace {

// SetUp opens a new world before each test. Both helpers look the car up through TheManager on
// every call, so they stay valid when a test opens the world a second time.
class WorldPause : public FreeroamFixture {
protected:
    void SetUp() override { OpenWorld(10); }
    Transform* CameraRoot() const { return TheManager::carCamera->transform; }
    bool WheelsShown() const { return TheManager::carKeeper->wheelTransforms->activeSelf(); }
};

TEST_F(WorldPause, TheCameraButtonCyclesChaseInsideHoodAndBack) {
    struct Step {
        const char* mode;
        int number, vehicleMode;
        bool wheels;
    };
    // The rows build on one another: each press starts from the mode the row before left, 0 to 1,
    // 1 to 2 and 2 back to 0, so they cannot be reordered.
    const Step steps[] = {{"Inside", 1, VehicleCamera::FirstPerson, false},
                          {"Hood", 2, VehicleCamera::Wheel, false},
                          {"TPS", 0, VehicleCamera::Chase, true}};
    for (const Step& s : steps) {
        mc->CallOperation("ChangeCamera");
        EXPECT_EQ(mc->currentCameraMode, s.mode);
        EXPECT_EQ(mc->currentCameraModeNumber, s.number);
        EXPECT_EQ(TheManager::carCamera->mode, s.vehicleMode) << s.mode;
        EXPECT_EQ(WheelsShown(), s.wheels) << s.mode;
    }
    // From the cinematic view the button goes back to the chase camera, as every number past the hood.
    mc->CallOperation("UseCinematicCamera");
    // 7 lies well past the hood's 2. The next press has to fall back to the chase camera instead
    // of counting on to 8.
    mc->currentCameraModeNumber = 7;
    mc->CallOperation("ChangeCamera");
    EXPECT_EQ(mc->currentCameraMode, "TPS");
    EXPECT_FALSE(mc->usingCinematicCamera);
}

// A pure check of the index rule, without a world, so the counts a real car's shots would not show
// can be tried too.
TEST(CinematicShots, TheStepRuleAndItsSmallCounts) {
    // With 5 shots the changes take (step + previous step) modulo 4; fewer than two keep the first.
    struct Case {
        int r, previous, count, index;
    };
    // Traced: 4 + 3 = 7, modulo 4 is 3; 4 + 4 = 8 gives 0; with 6 shots 3 + 2 = 5, modulo 5 is 0.
    // For one shot the divisor would be 0 and for none it would be -1, so those counts must return
    // 0 before any division.
    for (const Case& c : {Case{1, 0, 5, 1}, Case{4, 3, 5, 3}, Case{4, 4, 5, 0}, Case{2, 3, 5, 1}, Case{3, 2, 6, 0},
                          Case{4, 1, 2, 0}, Case{3, 0, 1, 0}, Case{1, 0, 0, 0}})
        EXPECT_EQ(CameraModes::NextPositionIndex(c.r, c.previous, c.count), c.index)
            << c.r << " + " << c.previous << " of " << c.count;
}

// Covers the first shot's random choice, the camera's place on it, one change while time stands
// still, and the return to the chase camera. The later index check depends on exactly five shots,
// which is why the extra ones are removed first.
TEST_F(WorldPause, TheCinematicViewHoldsTheCameraAtAShotAndMovesOnAfterItsFade) {
    SceneObject* shots = WorldHub::cinematicCameraPositionsParent;
    ASSERT_NE(shots, nullptr);
    EXPECT_EQ(shots->parent(), TheManager::carObject);  // the shots ride on the car
    EXPECT_FALSE(shots->activeSelf());
    // Five shots, as the rule's own example: the first shot is one of the first four, never the fifth.
    for (int i = 5; i < shots->transform.childCount(); ++i)
        scene->Destroy(shots->transform.GetChild(i)->gameObject);
    // The destroyed shots have to leave the child list before it is counted.
    Frames(1);
    ASSERT_EQ(shots->transform.childCount(), 5u);
    // The first shot is random, so it is drawn 60 times, with a return to the chase camera after
    // each so that the next is a first shot again. If the four are equally likely, the chance of
    // missing one is roughly one in eight million.
    std::set<int> firsts;
    for (int i = 0; i < 60; ++i) {
        mc->cameras->UseCinematicCamera();
        firsts.insert(mc->previousCinematicRandom);
        mc->cameras->UseTPSCamera();
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3}));

    mc->CallOperation("UseCinematicCamera");
    EXPECT_EQ(mc->currentCameraMode, "Cinematic");
    EXPECT_TRUE(shots->activeSelf());
    EXPECT_TRUE(WheelsShown());
    // Kept to tell later whether the camera is still waiting at this shot.
    SceneObject* first = mc->cameras->currentPosition;
    ASSERT_NE(first, nullptr);
    // The camera becomes a child of the shot, which itself rides on the car, so it follows the car
    // without any logic of its own. It sits 3 units along the shot's local z axis.
    EXPECT_EQ(CameraRoot()->parent(), &first->transform);
    EXPECT_NEAR((CameraRoot()->localPosition() - Vec3{0, 0, 3}).Magnitude(), 0, 1e-4f);
    EXPECT_FALSE(TheManager::carCamera->enabled());  // the shot holds the camera, not the follow logic
    // A change under a paused world: the cut fades in, and a second of unscaled time later the camera
    // sits at (step + previous step) modulo 4.
    Time::timeScale = 0;
    // Has to be read before the change, which overwrites this field with the new step.
    const int previous = mc->previousCinematicRandom;
    mc->CallOperation("ChangeCinematicCameraPosition");
    EXPECT_TRUE(mc->widgets.Shown("finishedEventCinematicFade"));
    // A frame of this fixture is a fiftieth of a second: 20 frames are 0.4 s, still inside the
    // wait, and the 35 that follow bring it to 1.1 s, just past it.
    Frames(20);
    EXPECT_EQ(mc->cameras->currentPosition, first);  // still waiting
    Frames(35);
    const int step = mc->previousCinematicRandom;
    EXPECT_GE(step, 1);
    EXPECT_LE(step, 4);
    // With a previous step of 3 and a step of 2 the index is 5 modulo 4, which is 1. A step of 4
    // adds nothing, so the index then equals the previous value; the test works the index out
    // instead of demanding a different shot.
    SceneObject* next = shots->transform.GetChild((step + previous) % 4)->gameObject;
    EXPECT_EQ(mc->cameras->currentPosition, next);
    EXPECT_EQ(CameraRoot()->parent(), &next->transform);
    EXPECT_TRUE(next->GetComponent<TweenPosition>()->enabled());  // its drift restarted
    Time::timeScale = 1;
    // Resuming play goes back to the chase camera behind the car.
    mc->pause->PauseGame();
    mc->pause->PlayGame();
    EXPECT_EQ(mc->currentCameraMode, "TPS");
    // The camera must be detached as well as switched over, or it would go on riding on the hidden
    // shot.
    EXPECT_EQ(CameraRoot()->parent(), nullptr);
    EXPECT_TRUE(TheManager::carCamera->enabled());
    EXPECT_FALSE(shots->activeSelf());
}

// Pausing runs as a short sequence: blur on, one picture drawn into a texture, then the camera off
// while a panel shows that texture. Resuming has to undo all of it, and the last part stops the
// sequence halfway.
TEST_F(WorldPause, PauseShowsABlurredStillAndStopsDrawingTheWorld) {
    Camera* cam = WorldHub::mainGamePlayCam;
    ASSERT_NE(cam, nullptr);
    mc->CallOperation("PauseGame");
    auto* blur = cam->gameObject->GetComponent<BlurEffect>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FLOAT_EQ(blur->blurSize, 5);
    EXPECT_TRUE(cam->enabled());  // one frame to let the sequence start, one to draw the still
    Frames(2);
    EXPECT_TRUE(cam->renderToTexture);
    EXPECT_FALSE(cam->enabled());
    EXPECT_TRUE(mc->freezeFrame->frozen());
    EXPECT_TRUE(mc->widgets.Shown("renderTexturePanel"));
    auto* still = mc->widgets.Find("renderedTextureObject")->GetComponent<UiTexture>();
    // The panel shows the camera's own target texture. It stays still because the camera, now
    // disabled, no longer draws into it.
    EXPECT_EQ(still->mainTexture, cam->targetTexture);
    const Vec3 carAt = TheManager::carObject->transform.position();
    Frames(30);
    EXPECT_NEAR((TheManager::carObject->transform.position() - carAt).Magnitude(), 0, 1e-4f);  // stopped
    mc->CallOperation("PlayGame");
    EXPECT_TRUE(cam->enabled());
    EXPECT_FALSE(cam->renderToTexture);
    EXPECT_FALSE(mc->widgets.Shown("renderTexturePanel"));
    EXPECT_FALSE(blur->enabled());
    // DisableBlur before the still was taken stops the sequence: the camera stays on.
    mc->freezeFrame->Start(3);
    mc->CallOperation("DisableBlur");
    // One frame more than the freeze needed above, so a sequence still running would have switched
    // the camera off by now.
    Frames(3);
    EXPECT_TRUE(cam->enabled());
    EXPECT_FALSE(mc->freezeFrame->frozen());
}

// The dialog goes through the challenge host instead of the pause menu, yet must freeze the same
// camera, with a weaker blur of 3 against the pause screen's 5.
TEST_F(WorldPause, TheStakeDialogFreezesTheWorldAndCancelBringsItBack) {
    auto* wc = scene->FindComponent<WorldChallenges>();
    ASSERT_NE(wc, nullptr);
    wc->host.SetBlur(true);
    // The freeze takes two frames here as well; checked sooner, the camera would still be on.
    Frames(2);
    EXPECT_FALSE(WorldHub::mainGamePlayCam->enabled());
    EXPECT_FLOAT_EQ(WorldHub::mainGamePlayCam->gameObject->GetComponent<BlurEffect>()->blurSize, 3);
    wc->host.SetBlur(false);
    EXPECT_TRUE(WorldHub::mainGamePlayCam->enabled());
}

TEST_F(WorldPause, EveryStarterHasACursorOnBothMapsAndItsButtonFillsTheInfoPanel) {
    SceneObject* starters = WorldHub::currentEventParent;
    ASSERT_NE(starters, nullptr);
    auto records = starters->GetComponentsInChildren<EventProperties>(true);
    // A lower bound keeps the loops below from passing on an empty or nearly empty city.
    ASSERT_GT(records.size(), 20u);
    mc->CallOperation("PauseGame");
    Frames(2);
    SceneObject* cursors = mc->widgets.Find("Cursors");
    ASSERT_NE(cursors, nullptr);
    EXPECT_EQ(cursors->transform.childCount(), records.size());
    int onMiniMap = 0;
    for (EventProperties* e : records) {
        ASSERT_NE(e->cursorForMap, nullptr);
        ASSERT_NE(e->cursorForMiniMap, nullptr);
        EXPECT_EQ(e->cursorForMap->parent(), cursors);
        EXPECT_TRUE(e->cursorForMap->activeSelf());
        // The link back from cursor to starter is what lets a click fill the panel with the right
        // challenge.
        EXPECT_EQ(e->cursorForMap->GetComponent<CursorProperties>()->eventProperties, e);
        // Each kind has its own icon.
        EXPECT_NE(e->cursorForMap->GetComponent<UiTexture>()->mainTexture->name.find(e->eventType), std::string::npos);
        // Adds 1 for a cursor that is shown and 0 for a hidden one.
        onMiniMap += e->cursorForMiniMap->activeSelf();
    }
    EXPECT_GT(onMiniMap, 0);                                    // the ones round the spawn
    EXPECT_LT(onMiniMap, static_cast<int>(records.size()));  // the far ones are off the window

    EventProperties* tt = nullptr;
    for (EventProperties* e : records)
        if (e->eventType == "TimeTrial" && e->eventNo == "1") tt = e;
    ASSERT_NE(tt, nullptr);
    // The button's name is made of the starter's type and number, here TimeTrial and 1.
    auto* button = tt->cursorForMap->FindChild("MapInfo_TimeTrial1")->GetComponent<UiButton>();
    ASSERT_NE(button, nullptr);
    button->Click();
    SceneObject* panel = WorldHub::mapChallengeInfoParent;
    EXPECT_TRUE(panel->activeSelf());
    // The one shared panel moves to the cursor that was clicked, so the two local positions must
    // agree.
    EXPECT_NEAR((panel->transform.localPosition() - tt->cursorForMap->transform.localPosition()).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(WorldHub::mapChallengeBetLabel->text, FormatN0(tt->winCash));
    // The title counts one higher than eventNo: number 1 reads as TIME TRIAL 2.
    EXPECT_EQ(WorldHub::mapChallengeNameLabel->text, "TIME TRIAL 2");
    Frames(20);  // the pop-in ran (unscaled) to full size
    EXPECT_NEAR(panel->transform.GetChild(0)->localScale().x, 1, 1e-3f);

    // A starter that goes (won, replaced by its next level) takes its cursors with it.
    scene->Destroy(tt->StarterRoot());
    // After this the list still holds the pointer to the destroyed starter, so just its size may
    // be used.
    Frames(2);
    EXPECT_EQ(cursors->transform.childCount(), records.size() - 1);
    EXPECT_EQ(cursors->FindChild("MapCursor_TimeTrial1"), nullptr);
}

// Where starters and shops stand close, their cursors on the pause map sit side by side: no button
// covers another, so a finger can choose each, and each stays near its place on the map.
TEST_F(WorldPause, NoTwoCursorsOnThePauseMapCoverEachOtherAndEachStaysNearItsPlace) {
    mc->CallOperation("PauseGame");
    Frames(2);
    SceneObject* map = mc->widgets.Find("pauseMap");
    ASSERT_NE(map, nullptr);
    const Vec2 size = map->GetComponent<UiRect>()->size;
    // One entry for each button, with the distance its cursor was pushed from its true place, in
    // the map's own units.
    struct Shown {
        std::string name;
        UiRectArea button;
        float moved;
    };
    std::vector<Shown> shown;
    // Works out where the cursor would sit without any nudging. The map position runs from 0 to 1
    // and the cursor's origin is the map's centre, so 0.5 is taken off before scaling: 0.75 on a
    // map 800 wide lies 200 right of the centre. The distance from there to the real position is
    // the nudge.
    auto add = [&](SceneObject* cursor, const Vec3& world) {
        // Cursors not built or not shown cover nothing, so they are left out.
        if (!cursor || !cursor->activeSelf()) return;
        const Vec2 uv = MiniMap::MapUv(world);
        const Vec3 at = cursor->transform.localPosition();
        const float moved = Vec2{at.x - (uv.x - 0.5f) * size.x, at.y - (uv.y - 0.5f) * size.y}.Length();
        for (auto* b : cursor->GetComponentsInChildren<UiButton>())
            shown.push_back({cursor->name, b->gameObject->GetComponent<UiRect>()->screenRect(), moved});
    };
    for (EventProperties* e : WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>(true))
        add(e->cursorForMap, e->StarterRoot()->transform.position());
    for (ShopIconSpawner* shop : scene->FindComponents<ShopIconSpawner>(true))
        add(shop->cursorForMap, shop->transform->position());
    // With too few buttons the pair check below would prove little or nothing.
    ASSERT_GT(shown.size(), 20u);
    int nudged = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_LT(shown[i].moved, 40) << shown[i].name << " wandered from its place";
        nudged += shown[i].moved > 0.5f;
        // Starting at i + 1 compares each pair once and no button with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const UiRectArea &a = shown[i].button, &b = shown[j].button;
            // The shared width is the smaller right edge minus the larger left one, and the height
            // likewise. Both must exceed 1 to count as covering, so edges that touch or round into
            // each other pass: 0 to 50 beside 49.5 to 100 shares 0.5.
            const bool cover = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 1 &&
                               std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 1;
            EXPECT_FALSE(cover) << shown[i].name << " and " << shown[j].name;
        }
    }
    EXPECT_GT(nudged, 0) << "the map has no close starters left to show this";
    // The layout holds still from frame to frame.
    const Vec3 first = shown.empty() ? Vec3{} : scene->Find(shown[0].name)->transform.localPosition();
    // A layout that nudged cursors from their last position instead of their true one would creep
    // a little every frame, and this would show it.
    Frames(3);
    EXPECT_NEAR((scene->Find(shown[0].name)->transform.localPosition() - first).Magnitude(), 0, 1e-4f);
}

// Each way into the pause screen's parts, and where one back step (Escape) lands: one step up the
// path the player came by. The controller's Start leaves the pause from anywhere on it.
TEST_F(WorldPause, EachBackStepOnThePauseScreenGoesOneStepUp) {
    // One way into a screen, the screen it must reach, the key pressed there and the screen that
    // key must lead to. The steps named click and diamonds are handled by the test itself; the
    // others go to CallOperation.
    struct Path {
        std::vector<std::pair<std::string, std::string>> steps;  // operations and their arguments
        const char* before;
        const char* after;
        const char* key = "escape";
    };
    // The two offer rows differ just in the diamonds set before the offer is chosen: with 0 it
    // leads to the refusal, with 1000 to the confirmation.
    const std::vector<Path> paths = {
        {{{"PauseGame", ""}}, "pause", "driving"},
        {{{"PauseGame", ""}}, "pause", "driving", "pause"},
        {{{"PauseGame", ""}, {"OpenPauseSettings", ""}}, "pause settings", "pause"},
        {{{"PauseGame", ""}, {"OpenPauseSettings", ""}}, "pause settings", "driving", "pause"},
        {{{"PauseGame", ""}, {"click", "MapInfo_TimeTrial1"}}, "pause map panel", "pause"},
        {{{"PauseGame", ""}, {"OpenMarket", ""}}, "market", "pause"},
        {{{"PauseGame", ""}, {"OpenMarket", ""}, {"diamonds", "0"}, {"MarketOffer", "0"}},
         "market, not enough",
         "market"},
        {{{"PauseGame", ""}, {"OpenMarket", ""}, {"diamonds", "1000"}, {"MarketOffer", "0"}},
         "market, confirmation",
         "market"},
    };
    // Names the topmost screen, so the order of the checks counts: a dialog is asked for before
    // the market it lies on, and the market before the pause screen. The map panel and the
    // settings come after the paused check, so neither is reported while driving.
    auto shown = [&]() -> std::string {
        if (mc->widgets.ShownSelf("notEnoughDiamondParent")) return "market, not enough";
        if (mc->widgets.ShownSelf("confirmationParent")) return "market, confirmation";
        if (mc->widgets.ShownSelf("marketParent")) return "market";
        if (!mc->paused) return "driving";
        if (mc->widgets.ShownSelf("mapChallengeInfoParent")) return "pause map panel";
        if (mc->widgets.ShownSelf("pauseSettingsParent")) return "pause settings";
        return "pause";
    };
    for (const Path& p : paths) {
        std::string path;
        for (const auto& [op, arg] : p.steps) {
            path += " > " + op + " " + arg;
            if (op == "click") {
                UiButton* button = nullptr;
                // The name is looked for among active objects, so a hidden one of the same name is
                // not clicked.
                for (SceneObject* o : scene->Objects())
                    if (o->name == arg && o->activeInHierarchy()) button = o->GetComponent<UiButton>();
                ASSERT_NE(button, nullptr) << arg;
                button->Click();
            } else if (op == "diamonds")
                Prefs::SetInt("Diamond", std::stoi(arg));
            else
                mc->CallOperation(op, arg);
            Frames(1);
        }
        // If the steps did not reach the expected screen, what the key does next would say nothing
        // about this path.
        ASSERT_EQ(shown(), p.before) << path;
        // The key is down for one frame and up for one, so the next path's press counts as a new
        // one.
        PressKey(p.key, true);
        Frames(1);
        PressKey(p.key, false);
        Frames(1);
        EXPECT_EQ(shown(), p.after) << p.key << " from" << path;
        // Closes from the top down: dialogs, market, settings, then the pause itself. The whole
        // list runs after every path, whatever is open, so these operations must put up with being
        // called on closed screens.
        for (const char* close :
             {"MarketCloseNotEnough", "MarketCloseConfirmation", "CloseMarket", "OpenPauseGeneral", "PlayGame"})
            mc->CallOperation(close, "");
        Frames(2);
        // Each path has to start from driving, or a failure in one would spill into those after
        // it.
        ASSERT_EQ(shown(), "driving") << "after" << path;
    }
}

TEST_F(WorldPause, RestartAndGarageFadeTheWorldOutBeforeTheyLeave) {
    struct Case {
        const char* op;
        const char* target;
    };
    for (auto c : {Case{"RestartGameButton", "Freeroam"}, Case{"BackToGarageButton", "MainGarage"}}) {
        // The first case uses the world SetUp opened. It ends with that world on its way out, so
        // the second case needs a new one.
        if (c.op != std::string("RestartGameButton")) OpenWorld(10);
        mc->CallOperation("PauseGame");  // pressed on the pause screen: the fade runs at time scale 0
        Frames(2);
        mc->CallOperation(c.op);
        mc->CallOperation(c.op);  // a second press while it fades changes nothing
        SceneObject* fade = mc->widgets.Find("sceneLoadFade");
        ASSERT_NE(fade, nullptr);
        EXPECT_TRUE(mc->widgets.Shown("sceneLoadFade"));
        // Nothing may be queued at the press itself: the load waits until the fade has covered the
        // world.
        EXPECT_TRUE(SceneManager::pending().empty()) << c.op;
        // A single step of 0.1 s. For a linear fade, an alpha between 0.2 and 0.5 after it means a
        // length between 0.2 and 0.5 s; the loop below then allows 0.3 s more.
        loop.Frame(0.1f);
        EXPECT_GT(fade->GetComponent<UiRect>()->alpha, 0.2f);
        EXPECT_LT(fade->GetComponent<UiRect>()->alpha, 0.5f);
        EXPECT_TRUE(SceneManager::pending().empty()) << c.op;
        for (int i = 0; i < 3 && SceneManager::pending().empty(); ++i) loop.Frame(0.1f);
        // The scene that is queued is the loading screen; the real destination is handed to it
        // through sceneNameToLoad.
        EXPECT_EQ(SceneManager::pending(), "SceneLoader") << c.op;
        EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, c.target);
        EXPECT_TRUE(mc->pause->leaving());
    }
}

TEST_F(WorldPause, AMessageFadesOverItsLengthInCharacters) {
    struct Case {
        std::string text;
        int eventLevel;
        float seconds;
    };
    // Counting bytes would give this text 21 units instead of 7, and so 4 s instead of 1 at level
    // 3.
    const std::string chinese = "你需要买一辆车";  // 7 characters, 21 bytes
    // The expected values fit whole-number division, by 2 at level 0 and by 5 at level 3: 23 gives
    // 11 and 4, 7 gives 3 and 1. Two characters at level 3 give 0 seconds.
    for (const auto& c : {Case{std::string(23, 'x'), 0, 11}, Case{std::string(23, 'x'), 3, 4},
                          Case{chinese, 3, 1}, Case{chinese, 0, 3}, Case{"Hi", 3, 0}})
        EXPECT_EQ(PauseMenu::MessageFadeSeconds(c.text, c.eventLevel), c.seconds)
            << c.text << " " << c.eventLevel;

    Frames(100);  // past the first drive's tip
    // Level 1 divides by 5 too, so the 20 characters below last 4 s.
    mc->eventLevel = 1;
    mc->CallOperation("OpenMessage", std::string(20, 'm'));  // 4 seconds
    auto* banner = mc->widgets.Find("messageParent")->GetComponent<UiRect>();
    EXPECT_TRUE(mc->widgets.Shown("messageParent"));
    EXPECT_EQ(mc->widgets.Text("messageLabel"), std::string(20, 'm'));
    Frames(100);  // 2 s: fading, still up
    EXPECT_TRUE(mc->widgets.Shown("messageParent"));
    // An alpha strictly between the ends shows that the banner fades gradually and does not stand
    // at full strength until it vanishes.
    EXPECT_GT(banner->alpha, 0.1f);
    EXPECT_LT(banner->alpha, 1.0f);
    // 205 frames in all, which is 4.1 s.
    Frames(105);  // past 4 s: faded and gone
    EXPECT_FALSE(mc->widgets.Shown("messageParent"));
}

// A shop's spawner makes three things: the sign at the entrance, a cursor on the pause map with a
// panel to open, and a plain one on the minimap. The loop checks these for both shops, and the end
// tries the car shop's panel.
TEST_F(WorldPause, TheShopsHaveASignAndABadgeOnBothMapsAndTheMapBadgeOpensTheirPanel) {
    mc->CallOperation("PauseGame");
    Frames(2);
    SceneObject* mapShops = mc->widgets.Find("pauseMap")->FindChild("Shops");
    SceneObject* miniShops = mc->widgets.Find("GpsCam")->FindChild("Shops");
    ASSERT_NE(mapShops, nullptr);
    ASSERT_NE(miniShops, nullptr);
    for (const char* shop : {"CarShop", "TuningShop"}) {
        SceneObject* entrance = scene->Find(shop);
        ASSERT_NE(entrance, nullptr) << shop;
        auto* spawner = entrance->GetComponent<ShopIconSpawner>();
        ASSERT_NE(spawner, nullptr) << shop;
        // The sign floats over the entrance, facing the camera.
        SceneObject* sign = entrance->FindChild(spawner->iconNameToSpawn);
        ASSERT_NE(sign, nullptr) << shop;
        EXPECT_NEAR(Vec3::Distance(sign->transform.position(), entrance->transform.position()), 0, 1e-3f);
        ASSERT_NE(spawner->cursorForMap, nullptr) << shop;
        ASSERT_NE(spawner->cursorForMiniMap, nullptr) << shop;
        // The two cursors are separate objects under separate parents, one for each map.
        EXPECT_EQ(spawner->cursorForMap->parent(), mapShops);
        EXPECT_EQ(spawner->cursorForMiniMap->parent(), miniShops);
        EXPECT_TRUE(spawner->cursorForMap->activeSelf()) << shop;  // the whole map shows every shop
        EXPECT_NE(spawner->cursorForMap->GetComponent<UiTexture>()->mainTexture->name.find(shop),
                  std::string::npos);
        // A panel added a frame late would be missed if its absence were checked at once.
        Frames(1);
        EXPECT_EQ(spawner->cursorForMiniMap->FindChild("ShopInfo"), nullptr)
            << "the minimap's badge is the icon alone";
    }
    // The car shop the welcome message sends the player to is near the start: on the minimap too.
    EXPECT_TRUE(scene->Find("CarShop")->GetComponent<ShopIconSpawner>()->cursorForMiniMap->activeSelf());

    SceneObject* carShop = mapShops->FindChild("MapShop_CarShop");
    ASSERT_NE(carShop, nullptr);
    SceneObject* info = carShop->FindChild("ShopInfo");
    EXPECT_FALSE(info->activeSelf());
    auto* button = carShop->FindChild("MapShopInfo_CarShop")->GetComponent<UiButton>();
    button->Click();
    EXPECT_TRUE(info->activeSelf());
    // Checked straight after the click with no frame in between, so this is the scale the pop-in
    // starts from.
    EXPECT_NEAR(info->transform.GetChild(0)->localScale().x, 0.1f, 1e-3f);
    Frames(20);  // the pop-in runs unscaled under the pause
    EXPECT_NEAR(info->transform.GetChild(0)->localScale().x, 1, 1e-3f);
    EXPECT_EQ(info->FindChild("ShopInfoPivot/ShopInfoBack/ShopInfoTitle")->GetComponent<UiLabel>()->text,
              "CAR SHOP");
    button->Click();  // a second click puts it away
    EXPECT_FALSE(info->activeSelf());
}

// Holds every kind of control, lets them act for a moment, then resets them in one call. Both the
// controls' own state and what reaches the car are checked, since a flag left set would drive the
// car again on the next frame.
TEST_F(WorldPause, NeutralInputsLetGoOfEveryOnScreenControl) {
    TouchControlSet* set = mc->touch->set();
    ASSERT_NE(set, nullptr);
    set->SetShown(true);
    ASSERT_TRUE(set->gasButton && set->handBrakeButton && set->steeringWheel);
    set->gasButton->Press(true);
    set->handBrakeButton->Press(true);
    // The input value is static and shared by all arrows, while the pressing flags below belong to
    // each arrow, so the reset has to clear both.
    ArrowsControlButton::rightInput = 1;
    for (ArrowsControlButton* a : set->gameObject->GetComponentsInChildren<ArrowsControlButton>(true))
        a->rpressing = a->right, a->lpressing = a->left;
    set->steeringWheel->isHold = true;
    set->steeringWheel->wheelAngle = 120;
    Frames(10);
    // The pedal's input climbs over several frames. It must be well up before the reset, or the
    // zero afterwards would prove nothing.
    ASSERT_GT(set->gasButton->input, 0.5f);
    mc->hud->ResetCarInputs();
    EXPECT_FALSE(GasButton::pressed);
    EXPECT_EQ(set->gasButton->input, 0);
    // Clearing the input alone is not enough: the pedal must also stop rising, or it would climb
    // again.
    EXPECT_EQ(set->gasButton->direction, GasButton::kFall);
    EXPECT_FALSE(set->handBrakeButton->held);
    EXPECT_EQ(ArrowsControlButton::rightInput, 0);
    for (ArrowsControlButton* a : set->gameObject->GetComponentsInChildren<ArrowsControlButton>(true))
        EXPECT_FALSE(a->rpressing || a->lpressing);
    EXPECT_FALSE(set->steeringWheel->isHold);
    EXPECT_EQ(set->steeringWheel->wheelAngle, 0);
    // Nothing still held drives on.
    Frames(5);
    VehicleController* c = TheManager::carController;
    EXPECT_EQ(c->gasInput, 0);
    EXPECT_EQ(c->steerInput, 0);
    EXPECT_EQ(c->handbrakeInput, 0);
}

// The rectangles depend on the window's shape, so the same check runs at 16:9 and on a much wider
// screen.
TEST_F(WorldPause, TheChallengeTitleAndTheWalletBarKeepApartOnEveryScreen) {
    auto* wc = scene->FindComponent<WorldChallenges>();
    ASSERT_NE(wc, nullptr);
    SceneObject* wallet = mc->widgets.Find("topBarParent");
    SceneObject* title = wc->host.hud.Find("currentDashboardTitleLabel");
    ASSERT_TRUE(wallet && title);
    // The bar is switched on by hand so that the check covers the moment when both are visible.
    wallet->SetActive(true);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        // The screen's size is static, and the rectangles are read after it is set so that they
        // follow the new size.
        Screen::width = w, Screen::height = h;
        const UiRectArea a = wallet->GetComponent<UiRect>()->screenRect();
        const UiRectArea b = title->GetComponent<UiRect>()->screenRect();
        // Strict comparisons on both axes: rectangles that merely share an edge do not overlap.
        const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        EXPECT_FALSE(overlap) << w << "x" << h << ": wallet y " << a.min.y << ".." << a.max.y << ", title y "
                              << b.min.y << ".." << b.max.y;
        // Screen y grows upwards here, so the title's upper edge has to lie below the wallet's
        // lower one.
        EXPECT_LT(b.max.y, a.min.y) << "the title sits under the wallet";
        for (const char* d : {"timeTrialDashboardParent", "parkourDashboardParent", "streetShowDashboardParent",
                              "driftExtremeDashboardParent"})
            EXPECT_LE(wc->host.hud.Find(d)->GetComponent<UiRect>()->screenRect().max.y, b.min.y + 1) << d;
    }
    // Puts the static size back, so that later tests in the same process do not inherit the wide
    // screen.
    Screen::width = 1280, Screen::height = 720;
}

}  // namespace
}  // namespace nl::test
