// REPLAY on the results screen, in the free-roam world with the real car and Bullet on a real profile:
// a replayed challenge run puts the car where the run put it at every physics step with the same
// speed, changes nothing stored, and comes back to the results screen it left.
#include "world/replay/run_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/modules.h"
#include "car/vehicle_controller.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/world_challenges.h"

namespace nl::test {
namespace {

using State = ChallengeRunner::State;

// The car's body before every physics step while `on`.
class StepProbe : public Component {
public:
    struct Sample {
        Vec3 position;
        float speed;
    };
    bool on = false;
    std::vector<Sample> samples;
    void FixedUpdate() override {
        VehicleController* c = TheManager::carController;
        if (on && c && c->rigid()) samples.push_back({c->rigid()->position(), c->speed});
    }
};

// Every key of the profile with its kind and value, as text.
std::vector<std::string> EveryKey() {
    std::vector<std::string> out;
    for (const auto& [key, v] : Prefs::Store().All())
        out.push_back(key + "=" + std::to_string(static_cast<int>(v.kind)) + ":" + std::to_string(v.i) + ":" +
                      std::to_string(v.f) + ":" + v.text);
    return out;
}

class RunReplayTest : public ::testing::Test {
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
    // The world with every challenge finished but this one, which the autopilot then drives.
    void OpenWorldFor(const std::string& type, int no) {
        Prefs::SetInt("Cash", 5000);
        Prefs::SetInt("Diamond", 3);
        for (const auto& k : challenge_content::kPlacedKinds)
            for (int i = 0; i < k.count; ++i)
                if (!(type == k.type && i == no))
                    Prefs::SetInt(std::string(k.type) + "Level" + std::to_string(i), 10);
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        scene = &SceneManager::LoadSceneNow("Freeroam");
        world = scene->FindComponent<WorldChallenges>();
        ASSERT_NE(world, nullptr);
        probe = scene->CreateObject("StepProbe")->AddComponent<StepProbe>();
        Frames(20);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(frameLength);
    }
    // The autopilot drives one run of the challenge to its results screen; the probe takes its steps.
    void DriveOneRun() {
        world->EnableAutopilot();
        ChallengeRunner* r = world->runner;
        for (int f = 0; f < 60 * 400 && r->state() != State::Results; ++f) {
            Frames(1);
            probe->on = r->state() == State::Starting || r->state() == State::Running;
        }
        probe->on = false;
        ASSERT_EQ(r->state(), State::Results) << "the run never ended";
        world->autopilot->SetEnabled(false);  // the player watches from here
        Frames(120);                          // the results screen counts its prize up
    }
    // The steps from the car's placement on the start line.
    std::vector<StepProbe::Sample> FromStartLine(std::vector<StepProbe::Sample> s) const {
        const Vec3 start = world->replay->recording().start.position;
        size_t i = 0;
        while (i < s.size() && !(s[i].position == start)) ++i;
        s.erase(s.begin(), s.begin() + static_cast<long>(i));
        return s;
    }
    // Plays the replay to its end; the probe takes its steps.
    std::vector<StepProbe::Sample> Replay() {
        probe->samples.clear();
        scene->controller->CallOperation("ReplayRun", "");
        EXPECT_TRUE(world->replay->playing());
        for (int f = 0; f < 60 * 400 && world->replay->playing(); ++f) {
            probe->on = true;
            Frames(1);
        }
        probe->on = false;
        EXPECT_FALSE(world->replay->playing());
        return FromStartLine(probe->samples);
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    float frameLength = 1.0f / 60;
    Scene* scene = nullptr;
    WorldChallenges* world = nullptr;
    StepProbe* probe = nullptr;
};

void ExpectSameSteps(const std::vector<StepProbe::Sample>& run,
                     const std::vector<StepProbe::Sample>& replay) {
    ASSERT_GT(run.size(), 200u) << "the run was too short to show anything";
    ASSERT_EQ(replay.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        ASSERT_EQ(replay[i].position, run[i].position) << "step " << i;
        ASSERT_EQ(replay[i].speed, run[i].speed) << "step " << i;
    }
}

// Three minutes at 60 frames a second with the driver changing something twice a second: read back
// frame for frame as written, in a few kilobytes whether the frames all last as long (headless, a
// script) or each its own (a live window).
TEST(RunRecording, MinutesOfDrivingReadBackExactlyAndStaySmall) {
    for (const bool live : {false, true}) {
        RunRecording rec;
        auto lengthOf = [&](int f) { return live ? 1.0f / 60 + (f % 7) * 1e-4f : 1.0f / 60; };
        auto inputsOf = [](int f) {
            CarInputs in;
            in.gas = (f / 30) % 2 ? 1.0f : 0.4f;
            in.steer = static_cast<float>((f / 30) % 5) * 0.25f - 0.5f;
            in.canControl = f > 200;
            return in;
        };
        const int frames = 60 * 60 * 3;
        for (int f = 0; f < frames; ++f) rec.AddFrame(lengthOf(f), inputsOf(f));
        rec.AddPlacement(500, {{1, 2, 3}, Quat::Identity()});
        RunRecording::Reader r(rec);
        for (int f = 0; f < frames; ++f, r.Next()) {
            ASSERT_FALSE(r.done());
            ASSERT_EQ(r.length(), lengthOf(f)) << f;
            ASSERT_EQ(r.inputs(), inputsOf(f)) << f;
            ASSERT_EQ(rec.PlacementBefore(f) != nullptr, f == 500) << f;
        }
        EXPECT_TRUE(r.done());
        // The inputs change 360 times; a live window adds a length of 8 bytes for each frame.
        EXPECT_LT(rec.Bytes(), live ? 160'000u : 16'000u) << (live ? "live" : "fixed frames");
    }
}

struct Kind {
    const char* type;
    int no;
};

class ReplayedRun : public RunReplayTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(ReplayedRun, ReproducesTheRunStepForStepAndStoresNothing) {
    OpenWorldFor(GetParam().type, GetParam().no);
    DriveOneRun();
    const auto run = FromStartLine(probe->samples);
    const bool won = world->runner->lastWon();
    const auto before = EveryKey();
    const auto walSize = std::filesystem::file_size(profile->path() + "-wal");

    ExpectSameSteps(run, Replay());
    EXPECT_EQ(EveryKey(), before) << "the replay changed the profile";
    EXPECT_EQ(std::filesystem::file_size(profile->path() + "-wal"), walSize)
        << "the replay wrote to the profile";

    // Back on the results screen it left, which can replay again.
    EXPECT_EQ(world->runner->state(), State::Results);
    EXPECT_EQ(world->runner->lastWon(), won);
    EXPECT_TRUE(world->host.hud.Shown("finishedParent"));
    EXPECT_TRUE(world->host.hud.Shown(won ? "continueButtonWidgetObject" : "finalButtonsParent"));
    EXPECT_FALSE(world->host.hud.Shown("replayParent"));
    EXPECT_FALSE(RunReplay::Showing());
    ExpectSameSteps(run, Replay());
    EXPECT_EQ(EveryKey(), before);
}

INSTANTIATE_TEST_SUITE_P(Challenges, ReplayedRun,
                         ::testing::Values(Kind{"TimeTrial", 0}, Kind{"Parkour", 0}, Kind{"StreetShow", 0},
                                           Kind{"DriftExtreme", 0}),
                         [](const auto& info) { return std::string(info.param.type); });

// Paused, the replay holds the car and the recording where they are; exit leaves at once for the
// results screen, and a run continued into free roam is not offered again.
TEST_F(RunReplayTest, PauseHoldsExitLeavesAndFreeRoamForgets) {
    OpenWorldFor("TimeTrial", 0);
    DriveOneRun();
    scene->controller->CallOperation("ReplayRun", "");
    Frames(60 * 7);  // past the countdown
    ASSERT_TRUE(world->replay->playing());
    scene->controller->CallOperation("PauseReplay", "");
    const int frame = world->replay->frame();
    const Vec3 at = TheManager::carController->rigid()->position();
    Frames(120);
    EXPECT_TRUE(world->replay->paused());
    EXPECT_EQ(world->replay->frame(), frame);
    EXPECT_EQ(TheManager::carController->rigid()->position(), at);
    EXPECT_TRUE(world->host.hud.Shown("replayPausedLabel"));
    scene->controller->CallOperation("PauseReplay", "");
    Frames(30);
    EXPECT_GT(world->replay->frame(), frame);

    scene->controller->CallOperation("ExitReplay", "");
    Frames(1);
    EXPECT_FALSE(world->replay->playing());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(world->runner->state(), State::Results);
    EXPECT_TRUE(world->host.hud.Shown("finishedParent"));
    EXPECT_TRUE(world->replay->canPlay());

    scene->controller->CallOperation(world->runner->lastWon() ? "FinishedContinue" : "LeaveButton", "");
    Frames(60);
    EXPECT_EQ(world->runner->state(), State::FreeRoam);
    EXPECT_FALSE(world->replay->canPlay());
    scene->controller->CallOperation("ReplayRun", "");
    EXPECT_FALSE(world->replay->playing());
}

}  // namespace
}  // namespace nl::test
