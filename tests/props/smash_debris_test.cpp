// A smashed prop's wreck: its pieces fly on the way it faces, fall and stay on the ground, hold still
// while the game is paused, and go with the wreck.
#include <gtest/gtest.h>

#include <vector>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"

namespace nl {
namespace {

// Runs smashed-prop wrecks through the real game loop in a scene whose builder adds nothing. The
// fixture resets the hub state, the clock and the loop before loading that scene, because the
// first two are static and outlive a test. The test then spawns each wreck and steps through
// flight, pause, landing and removal in order, each stage starting from where the last one left
// the pieces.
class SmashDebrisTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        TheManager::Reset();
        Time::Reset();
        Time::timeScale = 1;
        loop.Reset();
        SceneManager::RegisterBuilder("DebrisTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("DebrisTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        Time::Reset();
    }
    // Rounds to whole frames of 1/60 s, so 0.3 s is 18 frames and 0.9 s is 54.
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(SmashDebrisTest, PiecesFlyOnTheWayTheCarWentAndComeToRestOnTheGround) {
    for (const char* wreckPath : {"Misc/PointBoxRigidbody", "Misc/AntiBoxRigidbody"}) {
        SCOPED_TRACE(wreckPath);
        // Smashed by a car going along +x, the prop's middle 0.75 m over the ground at y = 2.
        const Vec3 at{10, 2.75f, -4};
        // The yaw of 90 degrees turns the wreck to face +x, the way its pieces must fly.
        SceneObject* wreck = Resources::TrySpawn(wreckPath, at, Quat::Euler(0, 90, 0), nullptr, scene);
        ASSERT_NE(wreck, nullptr);
        ASSERT_GT(wreck->transform.childCount(), 4);
        // Child 0 is the burst and the pieces start at child 1, which is why the saved positions
        // are read at i - 1.
        const Vec3 burst = wreck->transform.GetChild(0)->position();
        std::vector<Vec3> start;
        for (int i = 1; i < wreck->transform.childCount(); ++i)
            start.push_back(wreck->transform.GetChild(i)->position());
        RunFor(0.3f);
        for (int i = 1; i < wreck->transform.childCount(); ++i) {
            const Vec3 p = wreck->transform.GetChild(i)->position();
            EXPECT_GT(p.x, start[i - 1].x + 0.5f) << "piece " << i << " did not fly ahead";
            EXPECT_GE(p.y, 2.0f) << "piece " << i << " is under the ground";
        }
        EXPECT_EQ(wreck->transform.GetChild(0)->position(), burst) << "the burst stays where the prop was";

        // Paused, nothing moves.
        std::vector<Vec3> before;
        for (int i = 1; i < wreck->transform.childCount(); ++i)
            before.push_back(wreck->transform.GetChild(i)->position());
        // Frames still run at time scale 0, so the exact comparison below shows that the pieces
        // follow scaled time.
        Time::timeScale = 0;
        RunFor(0.2f);
        for (int i = 1; i < wreck->transform.childCount(); ++i)
            EXPECT_EQ(wreck->transform.GetChild(i)->position(), before[i - 1])
                << "piece " << i << " moved while paused";
        Time::timeScale = 1;

        // Brings the unpaused time to 1.2 s, when the wreck must still exist because its children
        // are read again.
        RunFor(0.9f);
        for (int i = 1; i < wreck->transform.childCount(); ++i) {
            const Vec3 p = wreck->transform.GetChild(i)->position();
            EXPECT_GE(p.y, 2.0f) << "piece " << i << " fell through the ground";
            EXPECT_LT(p.y, 2.5f) << "piece " << i << " is still in the air";
        }
        RunFor(0.5f);
        // Skips the five characters of "Misc/" to get the object's name. After 1.7 s unpaused the
        // wreck is gone, so its pointer must not be used from here on.
        EXPECT_EQ(scene->Find(wreckPath + 5), nullptr) << "the wreck outlived its time";
    }
}

}  // namespace
}  // namespace nl
