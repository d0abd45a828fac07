// The challenge screens in the free-roam world: under the results card the car comes to rest and
// takes nothing more from the road whatever the player holds, and the loading line goes once the
// course is in place.
#include "car/vehicle_controller.h"
#include "engine/input/key_bindings.h"
#include "engine/physics/rigidbody.h"
#include "engine/screen.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"
#include "world/freeroam_fixture.h"
#include "world/world_hub.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

class ChallengeScreens : public FreeroamFixture {
protected:
    void TearDown() override {
        ReleaseAllKeys();
        FreeroamFixture::TearDown();
    }
    // Opens the world with only this challenge left to win ("" for whichever is nearest) and lets the
    // autopilot drive to it and into its run.
    void OpenWorldFor(const std::string& type = "", int no = 0) {
        TearDown();
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
        if (!type.empty())
            for (const auto& k : challenge_content::kPlacedKinds)
                for (int i = 0; i < k.count; ++i)
                    if (!(type == k.type && i == no))
                        Prefs::SetInt(std::string(k.type) + "Level" + std::to_string(i), 10);
        Prefs::SetInt("Cash", 5000);
        Time::Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        scene = &SceneManager::LoadSceneNow("Freeroam");
        mc = scene->FindComponent<MenuController>();
        Frames(20);
        world = scene->FindComponent<WorldChallenges>();
        ASSERT_NE(world, nullptr);
        runner = world->runner;
        pilot = world->EnableAutopilot();
    }
    // Frames until the runner is in this state (at most seconds of frames); true when it is.
    bool Until(State s, float seconds) {
        for (int i = 0; i < seconds * 50 && runner->state() != s; ++i) Frames(1);
        return runner->state() == s;
    }
    bool Shown(const char* widget) const {
        SceneObject* o = world->host.hud.Find(widget);
        return o && o->activeInHierarchy();
    }
    bool WalletShown() const {
        SceneObject* o = mc->widgets.Find("topBarParent");
        return o && o->activeInHierarchy();
    }
    float SpeedKmh() const { return TheManager::carController->rigid()->velocity().Magnitude() * 3.6f; }

    WorldChallenges* world = nullptr;
    ChallengeRunner* runner = nullptr;
    ChallengeAutopilot* pilot = nullptr;
};

TEST_F(ChallengeScreens, TheCarStopsUnderTheCardWhileThePlayerHoldsTheThrottle) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        OpenWorldFor();
        ASSERT_TRUE(Until(State::Running, 60)) << "the autopilot did not start a challenge";
        Frames(50);
        pilot->SetEnabled(false);
        // Flat out along the road, the throttle held.
        PressKey("up", true);
        VehicleController* car = TheManager::carController;
        car->rigid()->SetVelocity(car->transform->forward() * (140 / 3.6f));
        Frames(5);
        won ? runner->FinishedEvent() : runner->FailedEvent();
        const int cash = Prefs::GetInt("Cash");  // the prize is in
        Frames(50 * 7);
        EXPECT_LT(SpeedKmh(), 1) << "still driving under the card";
        EXPECT_EQ(Prefs::GetInt("Cash"), cash) << "picked up cash under the card";
        // The player's car again once the card is gone.
        won ? runner->FinishedContinue() : runner->LeaveButton();
        Frames(50);
        EXPECT_EQ(runner->state(), State::FreeRoam);
        EXPECT_TRUE(car->canControl);
        EXPECT_GT(SpeedKmh(), 5) << "the held throttle drives again";
        EXPECT_TRUE(WalletShown()) << "the wallet bar did not come back";
        ReleaseAllKeys();
    }
}

TEST_F(ChallengeScreens, TheWalletBarStaysAfterTheCarPassesAStarter) {
    OpenWorldFor();
    pilot->SetEnabled(false);
    ASSERT_TRUE(WalletShown());
    // Into the nearest challenge's starter, and on out of it: the offer comes and goes.
    EventProperties* starter = nullptr;
    for (auto* e : WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>())
        if (e->eventType != "SpeedCamera") starter = e;
    ASSERT_NE(starter, nullptr);
    const Vec3 at = starter->transform->position();
    const Quat facing = TheManager::carController->transform->rotation();
    world->host.PlaceCar(at, facing);
    ASSERT_TRUE(Until(State::Offered, 2)) << "no offer in the starter";
    world->host.PlaceCar(at + Vec3{60, 0, 0}, facing);
    ASSERT_TRUE(Until(State::FreeRoam, 2)) << "the offer stayed";
    Frames(10);
    EXPECT_TRUE(WalletShown());
}

TEST_F(ChallengeScreens, TheLoadingLineGoesOnceTheStreetShowsCourseIsInPlace) {
    OpenWorldFor("StreetShow", 0);
    ASSERT_TRUE(Until(State::Starting, 120)) << "the autopilot did not start the street show";
    EXPECT_TRUE(Shown("eventLoadingParent")) << "shown while the course loads";
    ASSERT_TRUE(Until(State::Running, 10));
    EXPECT_FALSE(Shown("eventLoadingParent")) << "still loading during the run";
    ASSERT_TRUE(Until(State::Results, 300)) << "the street show never ended";
    for (int i = 0; i < 50 * 6; ++i) {
        Frames(1);
        ASSERT_FALSE(Shown("eventLoadingParent")) << "still loading on the results card";
    }
}

// Every label below root, its rect on screen (with its parents' activity set aside: the screens
// show them one at a time).
std::vector<std::pair<std::string, UiRectArea>> LabelsUnder(SceneObject* root) {
    std::vector<std::pair<std::string, UiRectArea>> out;
    for (UiLabel* l : root->GetComponentsInChildren<UiLabel>(true))
        out.push_back({l->gameObject->name, l->screenRect()});
    return out;
}

bool Intersect(const UiRectArea& a, const UiRectArea& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(ChallengeScreens, StuntAndSmashPopupsKeepClearOfEveryDashboard) {
    OpenWorldFor();
    pilot->SetEnabled(false);
    struct Popup {
        const char* name;
        bool world;  // the world's HUD, or the challenges'
    };
    const Popup popups[] = {{"scorePopupParent", true},
                            {"cashBonusParent", true},
                            {"bestJumpParent", true},
                            {"smashPointParent", false}};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::width = w, Screen::height = h;
        for (const char* d : {"timeTrialDashboardParent", "parkourDashboardParent",
                              "streetShowDashboardParent", "driftExtremeDashboardParent"}) {
            const auto dashboard = LabelsUnder(world->host.hud.Find(d));
            std::vector<UiRectArea> bars;
            for (UiSprite* sp : world->host.hud.Find(d)->GetComponentsInChildren<UiSprite>(true))
                bars.push_back(sp->screenRect());
            for (const Popup& p : popups) {
                SceneObject* o = p.world ? mc->widgets.Find(p.name) : world->host.hud.Find(p.name);
                ASSERT_NE(o, nullptr) << p.name;
                for (const auto& [label, rect] : LabelsUnder(o)) {
                    for (const auto& [other, at] : dashboard)
                        EXPECT_FALSE(Intersect(rect, at))
                            << w << "x" << h << ": " << label << " over " << other;
                    if (std::string(p.name) == "smashPointParent")
                        for (const UiRectArea& bar : bars)
                            EXPECT_FALSE(Intersect(rect, bar))
                                << w << "x" << h << ": " << label << " over " << d;
                }
            }
        }
    }
    Screen::width = 1280, Screen::height = 720;
}

}  // namespace
}  // namespace nl::test
