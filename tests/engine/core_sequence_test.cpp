// Timed sequences in scaled and unscaled time, stopped by handle or with their component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl {
namespace {

// The sequences are coroutines written as lambdas that append to the log. The owner is a plain
// Component, since any component can start sequences.
class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("SeqTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("SeqTest");
        owner = scene->CreateObject("owner")->AddComponent<Component>();
    }
    void TearDown() override { SceneManager::Unload(); }
    // Steps of 1/60 s, so 30 frames make about half a second when the scale is 1.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
    Component* owner = nullptr;
    std::vector<std::string> log;
};

TEST_F(Sequences, ScaledWaitsHaltWhilePausedAndUnscaledOnesRun) {
    // A coroutine made from a lambda reads its captures from the lambda object and not from a copy
    // of its own. The lambda therefore has to stay alive as long as its sequence may run, which is
    // why it is a named local and not written inside the call.
    auto scaled = [this]() -> Sequence {
        log.push_back("scaled start");
        co_await WaitSeconds(0.5f);
        log.push_back("scaled done");
    };
    auto unscaled = [this]() -> Sequence {
        co_await WaitUnscaled(0.5f);
        log.push_back("unscaled done");
    };
    owner->StartSequence(scaled());
    owner->StartSequence(unscaled());
    EXPECT_EQ(log, std::vector<std::string>{"scaled start"}) << "a sequence runs at once to its first wait";
    Time::timeScale = 0;
    // One second of real time at scale 0 ends the unscaled wait of half a second and leaves the
    // scaled one where it was.
    Run(60);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled start", "unscaled done"}));
    Time::timeScale = 1;
    // 29 frames are about 0.483 s, short of the wait. Two more make about 0.517 s, which passes it
    // whatever the rounding.
    Run(29);
    EXPECT_EQ(log.size(), 2u);
    Run(2);
    EXPECT_EQ(log.back(), "scaled done");
}

TEST_F(Sequences, WaitFrameNestedSequencesAndStopByHandle) {
    auto child = [this]() -> Sequence {
        co_await WaitFrame();
        log.push_back("child");
    };
    // The child lambda is captured by copy, so it lives inside the parent lambda and lasts while
    // the nested sequence runs.
    auto parent = [this, child]() -> Sequence {
        co_await child();
        log.push_back("parent");
        co_await WaitSeconds(10);
        log.push_back("never");
    };
    SequenceHandle h = owner->StartSequence(parent());
    EXPECT_TRUE(log.empty());
    Run(1);
    // One frame is enough for both entries: when the child ends, its parent goes on within the
    // same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
    EXPECT_TRUE(scene->sequencer().Running(h));
    owner->StopSequence(h);
    EXPECT_FALSE(scene->sequencer().Running(h));
    // 700 frames are about 11.7 s, past the wait of 10 s, so "never" would be in the log if the
    // stop had not worked.
    Run(700);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Sequences, DestroyingTheComponentStopsItsSequences) {
    int ticks = 0;
    // The loop has no end of its own, so only removing its component can stop it.
    auto forever = [&]() -> Sequence {
        while (true) {
            ++ticks;
            co_await WaitFrame();
        }
    };
    owner->StartSequence(forever());
    Run(3);
    // One tick when the sequence started and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    scene->Destroy(owner->gameObject);
    Run(1);  // removal at the end of this frame
    int after = ticks;
    Run(5);
    EXPECT_EQ(ticks, after);
    EXPECT_EQ(scene->sequencer().Count(), 0u);
}

// The "restart" pattern: a sequence stops its owner's sequences (itself included) and starts a fresh
// one; it must keep running to its next wait, not have its frame freed under it.
TEST_F(Sequences, ASequenceThatStopsItselfAndStartsAnotherFinishesItsStep) {
    auto fresh = [this]() -> Sequence {
        log.push_back("fresh");
        co_await WaitFrame();
        log.push_back("fresh again");
    };
    auto restarting = [this, fresh]() -> Sequence {
        // Stopping comes before starting, otherwise the fresh sequence would be stopped as well.
        owner->StopAllSequences();
        owner->StartSequence(fresh());
        log.push_back("after restart");
        // The sequence is already stopped but still gets as far as this wait. It is not resumed
        // from here.
        co_await WaitFrame();
        log.push_back("never");
    };
    owner->StartSequence(restarting());
    // StartSequence runs the fresh sequence to its first wait before it returns, so "fresh" is
    // logged ahead of "after restart".
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "after restart"}));
    // The first frame lets the fresh sequence finish, and the second would reveal the stopped one
    // if it were still waiting.
    Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "after restart", "fresh again"}));
    EXPECT_EQ(scene->sequencer().Count(), 0u);
}

// A burst in one frame (a script with a great many lines at the same time): sequences that wait, that end
// at once and that are stopped by handle all keep their order and their count.
TEST_F(Sequences, ABurstOfStartsInOneFrameKeepsEveryWaitingSequence) {
    int resumed = 0;
    auto waiting = [&resumed]() -> Sequence {
        co_await WaitFrame();
        ++resumed;
    };
    auto atOnce = []() -> Sequence { co_return; };
    constexpr int kBurst = 200000;
    std::vector<SequenceHandle> stopLater;
    for (int k = 0; k < kBurst; ++k) {
        owner->StartSequence(atOnce());
        const SequenceHandle h = owner->StartSequence(waiting());
        if (k % 4 == 0) stopLater.push_back(h);
    }
    EXPECT_EQ(scene->sequencer().Count(), static_cast<std::size_t>(kBurst));
    for (SequenceHandle h : {stopLater.front(), stopLater.back()}) scene->sequencer().Stop(h);
    EXPECT_FALSE(scene->sequencer().Running(stopLater.front()));
    EXPECT_EQ(scene->sequencer().Count(), static_cast<std::size_t>(kBurst - 2));
    Run(2);
    EXPECT_EQ(resumed, kBurst - 2);
    EXPECT_EQ(scene->sequencer().Count(), 0u);
}

}  // namespace
}  // namespace nl
