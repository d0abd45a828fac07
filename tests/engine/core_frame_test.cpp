// The frame loop's callback order, physics steps and deferred removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl {
namespace {

// Checks the order in which the frame loop calls component callbacks, how many physics steps a
// frame takes, and when destroyed objects really go. Recording components append "id:Callback"
// strings to this shared journal, and the tests compare it whole, so a missing, extra or misplaced
// call fails. The fixture gives each test an empty scene and a reset clock; a test then builds
// objects, clears the journal of set-up entries and advances time by hand through loop.Frame.
// Later tests cover operations called by name, object lookup and transform composition.
std::vector<std::string> journal;

// Logs each callback under its id, so several instances can share the journal and their
// interleaving can still be read.
class Recorder : public Component {
public:
    explicit Recorder(std::string name = "a") : id(std::move(name)) {}
    std::string id;
    void Awake() override { journal.push_back(id + ":Awake"); }
    void OnEnable() override { journal.push_back(id + ":OnEnable"); }
    void OnDisable() override { journal.push_back(id + ":OnDisable"); }
    void Start() override { journal.push_back(id + ":Start"); }
    void FixedUpdate() override { journal.push_back(id + ":FixedUpdate"); }
    void Update() override { journal.push_back(id + ":Update"); }
    void LateUpdate() override { journal.push_back(id + ":LateUpdate"); }
    void OnDestroy() override { journal.push_back(id + ":OnDestroy"); }
};

class Frames : public ::testing::Test {
protected:
    // The clock and the journal outlive a test, so both are reset here; otherwise a timeScale or
    // entries left by one test would leak into the next. The builder does nothing, which leaves
    // the scene with only what the test creates.
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        journal.clear();
        SceneManager::RegisterBuilder("FrameTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("FrameTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Frames, CallbacksRunInTheDocumentedOrder) {
    auto* r = scene->CreateObject("obj")->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame; Start is left to the next
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    journal.clear();
    loop.Frame(0.02f);  // exactly one physics step is owed
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    journal.clear();
    scene->Destroy(r->gameObject);
    EXPECT_TRUE(journal.empty()) << "removal waits for the end of the frame";
    // A zero-length frame owes no physics step, so FixedUpdate is absent below. The doomed object
    // still gets its Update and LateUpdate before the removal callbacks.
    loop.Frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(scene->Find("obj"), nullptr);
}

TEST_F(Frames, ComponentsRunInCreationOrderAndInactiveOnesWait) {
    auto* obj = scene->CreateObject("parent");
    obj->SetActive(false);
    scene->CreateObject("child", obj)->AddComponent<Recorder>("b");
    scene->CreateObject("other")->AddComponent<Recorder>("c");
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"})) << "b's parent is inactive";
    journal.clear();
    obj->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
    journal.clear();
    loop.Frame(0.0f);
    // Passes follow creation order, not waking order: c woke first, yet b, created before it,
    // leads every pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Start", "c:Start", "b:Update", "c:Update", "b:LateUpdate",
                                                 "c:LateUpdate"}));
}

// The passes visit only the components whose type overrides their callback: an override a base class
// makes, or one the type keeps private, must still be seen.
class LateOnly : public Component {
public:
    void LateUpdate() override { journal.push_back("late:LateUpdate"); }
};
class FromBase : public LateOnly {};
// Both overrides sit in the class's default private section. They are still reachable through the
// virtual functions of Component, since access is checked against the type the call is made
// through.
class Private : public Component {
    void Update() override { journal.push_back("private:Update"); }
    void FixedUpdate() override { journal.push_back("private:FixedUpdate"); }
};

TEST_F(Frames, EveryOverriddenCallbackRunsWhereverItIsDeclared) {
    // These masks are computed at compile time, so a callback that is missed or wrongly counted
    // stops the build instead of failing a run.
    static_assert(FrameCallbacksOf<Component>() == 0);
    static_assert(FrameCallbacksOf<LateOnly>() == kCallsLateUpdate);
    static_assert(FrameCallbacksOf<FromBase>() == kCallsLateUpdate);
    static_assert(FrameCallbacksOf<Recorder>() == kCallsEvery);
    scene->CreateObject("base")->AddComponent<FromBase>();
    scene->CreateObject("private")->AddComponent<Private>();
    scene->CreateObject("plain")->AddComponent<Component>();
    loop.Frame(0.02f);
    // The type of pass outranks creation order: the LateUpdate object was created first but logs
    // last, and the plain Component adds nothing.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"private:FixedUpdate", "private:Update", "late:LateUpdate"}));
}

// A component added by another's Start starts in the same pass; one added by an Update waits for the
// next frame's passes, and a component removed before it ever started is simply forgotten.
class Spawner : public Component {
public:
    void Start() override {
        journal.push_back("spawner:Start");
        gameObject->scene().CreateObject("fromStart")->AddComponent<Recorder>("s");
    }
    void Update() override {
        journal.push_back("spawner:Update");
        // The flag limits this to one extra object; without it, each Update would add another and
        // the second frame's journal would grow.
        if (!spawned) gameObject->scene().CreateObject("fromUpdate")->AddComponent<Recorder>("u");
        spawned = true;
    }
    bool spawned = false;
};

TEST_F(Frames, ComponentsAddedDuringAPassJoinAtTheRightMoment) {
    scene->CreateObject("spawner")->AddComponent<Spawner>();
    auto* never = scene->CreateObject("never");
    never->SetActive(false);
    never->AddComponent<Recorder>("n");
    journal.clear();
    loop.Frame(0.0f);
    // u wakes at once, in the middle of the Update pass, but gets neither Update nor LateUpdate in
    // this frame. s, added during the Start pass, gets both.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spawner:Start", "s:Awake", "s:OnEnable", "s:Start", "spawner:Update",
                                        "u:Awake", "u:OnEnable", "s:Update", "s:LateUpdate"}));
    scene->Destroy(never);
    journal.clear();
    loop.Frame(0.0f);
    // n sat on an inactive object and never woke, so its removal logs OnDestroy alone, with no
    // OnDisable before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"u:Start", "spawner:Update", "s:Update", "u:Update",
                                                 "s:LateUpdate", "u:LateUpdate", "n:OnDestroy"}));
}

// A woken component that cannot start yet waits, however many frames pass, and starts in the frame
// after what it waited for changes: its own enabling, or its object moved out from under an inactive
// parent.
TEST_F(Frames, AWaitingComponentStartsOnceWhatItWaitedForChanges) {
    auto* disabled = scene->CreateObject("disabled")->AddComponent<Recorder>("d");
    // The component has already had Awake and OnEnable by now, so enabling it later logs OnEnable
    // but no second Awake.
    disabled->SetEnabled(false);
    auto* hidden = scene->CreateObject("hidden")->AddComponent<Recorder>("h");
    auto* off = scene->CreateObject("off");
    off->SetActive(false);
    hidden->transform->SetParent(&off->transform, false);
    for (int i = 0; i < 3; ++i) loop.Frame(0.0f);
    journal.clear();
    disabled->SetEnabled(true);
    loop.Frame(0.0f);
    hidden->transform->SetParent(nullptr, false);
    loop.Frame(0.0f);
    // The first four entries are the frame after d is enabled, the rest the frame after h is moved
    // back to the root. h logs no OnEnable: the move alone lets it start.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"d:OnEnable", "d:Start", "d:Update", "d:LateUpdate", "h:Start",
                                        "d:Update", "h:Update", "d:LateUpdate", "h:LateUpdate"}));
}

TEST_F(Frames, PhysicsStepsFollowScaledTimeWithACatchUpCap) {
    struct Case {
        float timeScale, frame;
        int steps;
    };
    // With a 0.02 s step, 0.05 s holds two whole steps, 0.04 s at half scale holds one, and 10 s
    // would owe 500 but is cut to 8.
    for (auto c :
         {Case{1, 0.02f, 1}, Case{1, 0.05f, 2}, Case{0, 0.5f, 0}, Case{0.5f, 0.04f, 1}, Case{1, 10.0f, 8}}) {
        // Resetting per case drops any remainder, such as the 0.01 s left from the 0.05 s frame,
        // so no case depends on the one before. The scale is set after the resets so that they
        // cannot overwrite it.
        Time::Reset();
        loop.Reset();
        Time::timeScale = c.timeScale;
        loop.Frame(c.frame);
        EXPECT_EQ(loop.lastSteps, c.steps) << "scale " << c.timeScale << " frame " << c.frame;
    }
}

TEST_F(Frames, SeveralTreesRemovedInOneFrameAllGetTheirCallbacks) {
    auto* a = scene->CreateObject("a");
    scene->CreateObject("a-child", a)->AddComponent<Recorder>("ac");
    auto* b = scene->CreateObject("b");
    b->AddComponent<Recorder>("b");
    journal.clear();
    scene->Destroy(b);
    scene->Destroy(a);
    scene->Destroy(a->FindChild("a-child"));  // already going with its parent
    loop.Frame(0.0f);
    // The frame passes run in creation order (ac, b), while removal follows the order of the
    // Destroy calls (b, then a's tree). The repeated request for the child adds no second pair of
    // callbacks.
    EXPECT_EQ(journal, (std::vector<std::string>{"ac:Start", "b:Start", "ac:Update", "b:Update",
                                                 "ac:LateUpdate", "b:LateUpdate", "b:OnDisable",
                                                 "b:OnDestroy", "ac:OnDisable", "ac:OnDestroy"}));
    EXPECT_TRUE(scene->Objects().empty());
}

// Looks at another object while being removed, as hub clean-ups do.
class Watcher : public Component {
public:
    // A plain pointer that keeps nothing alive; reading it in OnDestroy relies on objects being
    // freed only after the callbacks have run.
    SceneObject* watched = nullptr;
    std::string* seen = nullptr;  // outlives the watcher, which is freed with its object
    void OnDestroy() override { *seen = watched->name; }
};

TEST_F(Frames, AnOnDestroyMayLookAtAnotherTreeRemovedInTheSameFrame) {
    std::string seen, seen2;
    // Created before the car, so freeing each object right after its own callbacks, in creation
    // order, would leave the watcher reading freed memory.
    auto* spawn = scene->CreateObject("spawn");
    auto* w = scene->CreateObject("car")->AddComponent<Watcher>();
    w->watched = spawn;
    w->seen = &seen;
    SceneManager::Unload();  // a whole scene going: spawn is freed only after car's OnDestroy
    EXPECT_EQ(seen, "spawn");
    SceneManager::RegisterBuilder("FrameTest", [](Scene&) {});
    // Unload ended the first scene, so the fixture's pointer must be replaced before it is used
    // again; spawn and w must not be touched from here on.
    scene = &SceneManager::LoadSceneNow("FrameTest");
    auto* spawn2 = scene->CreateObject("spawn2");
    auto* w2 = scene->CreateObject("car2")->AddComponent<Watcher>();
    w2->watched = spawn2;
    w2->seen = &seen2;
    // The watched object is queued first, the harder order for the watcher behind it.
    scene->Destroy(spawn2);
    scene->Destroy(w2->gameObject);
    loop.Frame(0.0f);  // run under the address sanitizer, a read of a freed object fails here
    EXPECT_EQ(seen2, "spawn2");
    EXPECT_TRUE(scene->Objects().empty());
}

TEST_F(Frames, AChildMovedOutOfARemovedTreeGoesWithIt) {
    auto* parent = scene->CreateObject("parent");
    auto* child = scene->CreateObject("child", parent);
    child->AddComponent<Recorder>("c");
    auto* keeper = scene->CreateObject("keeper");
    // The child is still under parent when Destroy is called, and that settles its fate:
    // reparenting it afterwards does not rescue it.
    scene->Destroy(parent);
    child->transform.SetParent(&keeper->transform);
    journal.clear();
    loop.Frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Start", "c:Update", "c:LateUpdate", "c:OnDisable",
                                                 "c:OnDestroy"}));
    EXPECT_EQ(scene->Objects(), std::vector<SceneObject*>{keeper});
    // The new parent must also lose its link to the removed child, or it would hold a pointer to a
    // freed object.
    EXPECT_EQ(keeper->transform.childCount(), 0);
}

TEST_F(Frames, DelayedRemovalCountsGameTime) {
    auto* obj = scene->CreateObject("bomb");
    scene->Destroy(obj, 1.0f);
    Time::timeScale = 0;
    // 120 frames are 2 s of unscaled time, twice the delay, so a timer running on real time would
    // have removed the object here.
    for (int i = 0; i < 120; ++i) loop.Frame(1 / 60.f);
    EXPECT_NE(scene->Find("bomb"), nullptr) << "paused: the delay does not run";
    Time::timeScale = 1;
    // 59 frames make about 0.983 s, just short of the delay. Two more follow because sixty rounded
    // additions of 1/60 may land slightly under 1.
    for (int i = 0; i < 59; ++i) loop.Frame(1 / 60.f);
    EXPECT_NE(scene->Find("bomb"), nullptr);
    loop.Frame(1 / 60.f);
    loop.Frame(1 / 60.f);
    EXPECT_EQ(scene->Find("bomb"), nullptr);
}

TEST_F(Frames, UnknownOperationNamesComponentAndOperation) {
    auto* r = scene->CreateObject("ctl")->AddComponent<Recorder>();
    int calls = 0;
    // Adding 1 for the right argument and 100 for a wrong one lets the single total check both the
    // argument and the number of calls.
    r->RegisterOperation("Go", [&](const std::string& arg) { calls += arg == "x" ? 1 : 100; });
    r->CallOperation("Go", "x");
    EXPECT_EQ(calls, 1);
    try {
        r->CallOperation("Stop");
        // Without this, a call that throws nothing would pass unnoticed.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Recorder"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Stop\""), std::string::npos) << e.what();
    }
}

TEST_F(Frames, FindSkipsInactiveUnlessAskedAndTransformsCompose) {
    auto* parent = scene->CreateObject("p");
    parent->tag = "event";
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetRotation(Quat::Euler(0, 90, 0));
    auto* child = scene->CreateObject("c", parent);
    child->transform.SetLocalPosition({0, 0, 1});
    // The parent's 90 degree yaw turns the child's local +z into world +x, so (0,0,1) lands at
    // (10,0,0) + (1,0,0) = (11,0,0), within rounding of the rotation.
    Vec3 w = child->transform.position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    EXPECT_EQ(parent->FindChild("c"), child);
    parent->SetActive(false);
    // Only the parent was switched off; the child is skipped because activity is judged through
    // its ancestors.
    EXPECT_EQ(scene->Find("c"), nullptr);
    EXPECT_EQ(scene->FindIncludingInactive("c"), child);
    EXPECT_TRUE(scene->FindAllWithTag("event").empty());
    EXPECT_EQ(scene->FindAllWithTag("event", true).size(), 1u);
}

}  // namespace
}  // namespace nl
