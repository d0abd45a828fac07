// The generated challenge content: every starter of every prepared level is complete, levels get
// harder and pay more, and a fresh profile places every challenge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(ChallengeContent, EveryLevelOfEveryChallengeIsCompleteAndHarderAndPaysMore) {
    RegisterAllModules();
    TempProfile profile;
    SceneManager::RegisterBuilder("ChallengeContentTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("ChallengeContentTest");
    for (const auto& kind : challenge_content::kPlacedKinds)
        for (int no = 0; no < kind.count; ++no) {
            ChallengeRecord previous;
            int diamonds = 0;
            for (int level = 0; level < ChallengeRunner::kPreparedLevels; ++level) {
                const std::string path = challenge_content::StarterPath(level, kind.type, std::to_string(no));
                const Template* tpl = Resources::TryLoad(path);
                ASSERT_NE(tpl, nullptr) << path;
                SceneObject* root = Resources::Instantiate(*tpl, nullptr, &scene);
                auto* e = root->GetComponentInChildren<EventProperties>(true);
                ASSERT_NE(e, nullptr) << path;
                const ChallengeRecord r = RecordOf(*e);
                EXPECT_EQ(challenge_content::RecordProblem(r, level), "") << path;
                EXPECT_LE(r.winDiamond, 1) << path << ": a level pays one diamond at most";
                diamonds += r.winDiamond;
                if (level > 0) {
                    EXPECT_GT(r.winCash, previous.winCash) << path << " pays more";
                    if (r.time > 0 && r.eventType != "TimeTrial") {
                        EXPECT_LE(r.time, previous.time) << path;
                    }
                    EXPECT_GE(r.requiredPointsToComplete, previous.requiredPointsToComplete) << path;
                }
                previous = r;
                scene.Destroy(root);
            }
            // Every course pays a few diamonds on its way up; the speed cameras pay cash only.
            if (std::string(kind.type) == "SpeedCamera")
                EXPECT_EQ(diamonds, 0) << kind.type << no;
            else
                EXPECT_GE(diamonds, 1) << kind.type << no;
        }
    SceneManager::Unload();
}

// A first course asks for driving: between its start and its finish a time trial or a drift contest
// with checkpoints turns by 60 degrees at least, and a parkour jumps (a ramp). The street show asks
// for smashing, the speed camera for a speed pass and a free drift contest for a drift.
TEST(ChallengeContent, EveryLevelZeroCourseAsksForATurnOrAJump) {
    RegisterAllModules();
    TempProfile profile;
    SceneManager::RegisterBuilder("ChallengeCoursesTest", [](Scene&) {});
    Scene& scene = SceneManager::LoadSceneNow("ChallengeCoursesTest");
    auto yawOf = [](const Transform& t) {
        const Vec3 f = t.rotation() * Vec3::Forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    };
    for (const char* type : {"TimeTrial", "Parkour", "DriftExtreme"}) {
        const auto& kind = *std::find_if(std::begin(challenge_content::kPlacedKinds),
                                         std::end(challenge_content::kPlacedKinds),
                                         [&](const auto& k) { return std::string(k.type) == type; });
        for (int no = 0; no < kind.count; ++no) {
            const std::string n = std::to_string(no);
            SceneObject* starter = Resources::Instantiate(
                Resources::Load(challenge_content::StarterPath(0, type, n)), nullptr, &scene);
            SceneObject* course = Resources::Instantiate(
                Resources::Load(challenge_content::CoursePath(0, challenge_content::CourseFolder(type), type, n)),
                nullptr, &scene);
            Transform* checkpoints = course->transform.Find("Checkpoints");
            ASSERT_NE(checkpoints, nullptr) << type << no;
            if (std::string(type) == "DriftExtreme" && checkpoints->children().size() < 2) continue;
            if (std::string(type) == "Parkour") {
                EXPECT_NE(course->transform.Find("RampUp"), nullptr) << "parkour " << no << " has no ramp";
            } else {
                float turn = 0;
                const float start = yawOf(starter->transform);
                for (Transform* c : checkpoints->children())
                    turn = std::max(turn, std::abs(std::remainder(yawOf(*c) - start, 360.0f)));
                EXPECT_GE(turn, 60.0f) << type << " " << no << " never turns off its start's heading";
            }
            scene.Destroy(starter);
            scene.Destroy(course);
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
