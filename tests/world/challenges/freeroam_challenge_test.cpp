// The challenges in the free-roam world: a fresh profile finds the first challenge just ahead of the
// spawn, and the autopilot wins a level-0 challenge of each kind (and a parkour with jumps) with the
// starting car "010", through the world's own trigger dispatcher, HUD, stunt scorer and roads.
#include <gtest/gtest.h>

#include <vector>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/world_challenges.h"
#include "world/map/world_map.h"
#include "world/menu_controller.h"
#include "world/world_hub.h"

namespace nl::test {
namespace {

class FreeroamChallenges : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        profile = std::make_unique<TempProfile>();
    }
    void TearDown() override {
        SceneManager::Unload();
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
        Time::timeScale = 1;
    }
    void Load() {
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        scene = &SceneManager::LoadSceneNow("Freeroam");
        world = scene->FindComponent<WorldChallenges>();
        ASSERT_NE(world, nullptr);
        Frames(20);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    // Every challenge but this one finished (beyond its last level), so the autopilot goes for it.
    void Only(const std::string& type, int no) {
        for (const auto& k : challenge_content::kPlacedKinds)
            for (int i = 0; i < k.count; ++i)
                if (!(type == k.type && i == no))
                    Prefs::SetInt(std::string(k.type) + "Level" + std::to_string(i), 10);
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    Scene* scene = nullptr;
    WorldChallenges* world = nullptr;
};

TEST_F(FreeroamChallenges, AFreshProfileHasEveryChallengeAndTheFirstJustAheadOfTheSpawn) {
    Load();
    ASSERT_NE(WorldHub::currentEventParent, nullptr);
    const auto records = WorldHub::currentEventParent->GetComponentsInChildren<EventProperties>();
    EXPECT_EQ(records.size(), 29u);
    const WorldMap& map = WorldMap::Get();
    const Vec3 spawn = map.spawnPosition;
    const Vec3 ahead = Quat::Euler(0, map.spawnYaw, 0) * Vec3::Forward();
    float nearest = 1e9f;
    for (auto* e : records) {
        const Vec3 d = e->transform->position() - spawn;
        if (Vec3::Dot(d, ahead) > 0) nearest = std::min(nearest, d.Magnitude());
    }
    // In sight, and reached in seconds at town speed.
    EXPECT_LT(nearest, 120);
    // The HUD and the operations are in place.
    EXPECT_TRUE(scene->controller->HasOperation("StartEvent"));
    EXPECT_TRUE(scene->controller->HasOperation("RetryButton"));
    EXPECT_NE(world->host.hud.root(), nullptr);
}

TEST_F(FreeroamChallenges, TheDoubleDriftBarEmptiesOverTheBoostAndHoldsWhilePaused) {
    Load();
    Prefs::SetInt("Diamond", 1);
    ChallengeRunner* r = world->runner;
    r->driftEventMode = true;  // the boost is sold while a drift contest runs
    r->DoubleDrift();
    SceneObject* bar = world->host.hud.Find("doubleDriftSlider");
    ASSERT_NE(bar, nullptr);
    auto* fill = bar->GetComponent<UiSprite>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    Frames(250);  // 5 s of the 10
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
    Time::timeScale = 0;
    Frames(100);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
    Time::timeScale = 1;
    Frames(240);
    EXPECT_NEAR(fill->fillAmount, 0.02f, 0.011f);
    EXPECT_EQ(r->driftMultiplier, 2);
    Frames(20);
    EXPECT_EQ(fill->fillAmount, 0);
    EXPECT_EQ(r->driftMultiplier, 1);
    r->driftEventMode = false;
}

// The car dropped onto a challenge's start line is placed, not jumping: no "NEW BEST JUMP!" under the
// countdown and no record stored.
TEST_F(FreeroamChallenges, ACarPlacedOnTheStartLineIsNoJump) {
    Prefs::SetInt("Cash", 1000);
    Only("TimeTrial", 0);
    Load();
    world->EnableAutopilot();
    bool banner = false;
    int running = 0;
    for (int f = 0; f < 60 * 50 && running < 100; ++f) {
        Frames(1);
        banner = banner || WorldHub::menuController->widgets.ShownSelf("bestJumpParent");
        if (world->runner->state() == ChallengeRunner::State::Running) ++running;
    }
    EXPECT_GT(running, 0) << "never started";
    EXPECT_FALSE(banner);
    EXPECT_EQ(Prefs::GetFloat(TheManager::currentCarID + "BestJump"), 0);
}

struct Case {
    const char* type;
    int no;
    float seconds;
    int level = 0;
};

class FreeroamAutopilot : public FreeroamChallenges, public ::testing::WithParamInterface<Case> {};

TEST_P(FreeroamAutopilot, TheStartingCarWinsTheChallenge) {
    const Case c = GetParam();
    Prefs::SetInt("Cash", 1000);
    const std::string key = std::string(c.type) + "Level" + std::to_string(c.no);
    Prefs::SetInt(key, c.level);
    Only(c.type, c.no);
    Load();
    world->EnableAutopilot();
    int frames = 0;
    while (Prefs::GetInt(key) == c.level && frames < static_cast<int>(c.seconds / 0.02f)) Frames(1), ++frames;
    EXPECT_EQ(Prefs::GetInt(key), c.level + 1) << key << " not won in " << c.seconds << " s";
    EXPECT_GE(Prefs::GetInt("TotalWin"), 1);
}

std::vector<Case> EveryChallenge() {
    std::vector<Case> all;
    for (const auto& k : challenge_content::kPlacedKinds)
        for (int i = 0; i < k.count; ++i) all.push_back({k.type, i, 600});
    // And a parkour with gaps: taken off its kickers, landed on the decks beyond.
    all.push_back({"Parkour", 0, 600, 3});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FreeroamAutopilot, ::testing::ValuesIn(EveryChallenge()),
                         [](const auto& info) {
                             return std::string(info.param.type) + std::to_string(info.param.no) +
                                    (info.param.level ? "AtLevel" + std::to_string(info.param.level) : "");
                         });

}  // namespace
}  // namespace nl::test
