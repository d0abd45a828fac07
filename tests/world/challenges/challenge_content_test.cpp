// The generated challenge content: every starter of every prepared level is complete, levels get
// harder and pay more, and a fresh profile places every challenge.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"

namespace nl::test {
namespace {

// Walks each kind, each of its numbers and each prepared level in order, so a failure names the
// starter's path. The comparison record starts anew for each number, so only successive levels of
// the same challenge are measured against each other.
TEST(ChallengeContent, EveryLevelOfEveryChallengeIsCompleteAndHarderAndPaysMore) {
    RegisterAllModules();
    TempProfile profile;
    SceneManager::RegisterBuilder("ChallengeContentTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("ChallengeContentTest");
    for (const auto& kind : challenge_content::kPlacedKinds)
        for (int no = 0; no < kind.count; ++no) {
            ChallengeRecord previous;
            for (int level = 0; level < ChallengeRunner::kPreparedLevels; ++level) {
                const std::string path = challenge_content::StarterPath(level, kind.type, std::to_string(no));
                const Template* tpl = Resources::TryLoad(path);
                // An ASSERT, not an EXPECT, because the next line dereferences the template.
                ASSERT_NE(tpl, nullptr) << path;
                SceneObject* root = Resources::Instantiate(*tpl, nullptr, &scene);
                auto* e = root->GetComponentInChildren<EventProperties>(true);
                ASSERT_NE(e, nullptr) << path;
                // The record is held by value, so it can serve as the previous level after the
                // starter it came from is destroyed below.
                const ChallengeRecord r = RecordOf(*e);
                EXPECT_EQ(challenge_content::RecordProblem(r, level), "") << path;
                if (level > 0) {
                    EXPECT_GT(r.winCash, previous.winCash) << path << " pays more";
                    // Prizes must rise strictly, but limits may stay equal: 60 after 60 passes, 61
                    // after 60 fails. Records with a time of 0 are left out, and so are time
                    // trials, whose limit may grow with the level.
                    if (r.time > 0 && r.eventType != "TimeTrial") {
                        EXPECT_LE(r.time, previous.time) << path;
                    }
                    EXPECT_GE(r.requiredPointsToComplete, previous.requiredPointsToComplete) << path;
                }
                previous = r;
                scene.Destroy(root);
            }
        }
    SceneManager::Unload();
}

TEST(ChallengeContent, AFreshProfilePlacesEveryChallengeAtLevelZero) {
    RegisterAllModules();
    TempProfile profile;
    SceneManager::RegisterBuilder("ChallengePlacementTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("ChallengePlacementTest");
    SceneObject* events = scene.CreateObject("Events");
    EXPECT_EQ(challenge_content::PlaceStarters(events), 29);
    // Keys are the kind, "Level" and the number. One finished challenge takes the count from 29 to
    // 28, while Parkour 1 at level 3 still places one starter, just from a higher level.
    Prefs::SetInt("TimeTrialLevel2", 10);  // won at every level: gone
    Prefs::SetInt("ParkourLevel1", 3);
    SceneObject* again = scene.CreateObject("Again");
    EXPECT_EQ(challenge_content::PlaceStarters(again), 28);
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl::test
