// Removal and end-of-frame work that callbacks start while the scene is tearing something down.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/game_loop.h"
#include "engine/platform/platform_services.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl {
namespace {

// Lets a test run its own code in the middle of a removal. The hook is set after the component is
// added, since it mostly refers to objects or components made by then.
class OnDestroyHook : public Component {
public:
    std::function<void()> hook;
    void OnDestroy() override {
        // Calling an empty std::function throws, so a component without a hook must be let
        // through.
        if (hook) hook();
    }
};

// Counts the frame ends it takes part in. The constructor takes the scene because
// System<CountingSystem>() creates the system itself.
class CountingSystem : public SceneSystem {
public:
    explicit CountingSystem(Scene&) {}
    int frames = 0;
    void EndFrame() override { ++frames; }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The loop and the static Time are both cleared so that no time carries over from an
        // earlier test.
        loop.Reset();
        SceneManager::RegisterBuilder("LifecycleTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("LifecycleTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Lifecycle, RemovingAComponentOfATreeBeingRemovedIsHarmless) {
    SceneObject* parent = scene->CreateObject("parent");
    SceneObject* child = scene->CreateObject("child", parent);
    auto* childPart = child->AddComponent<OnDestroyHook>();
    int childDestroyed = 0;
    // The hook refers to a local variable, while TearDown unloads the scene after the test body
    // has ended. The objects must therefore be gone before then, which the last check confirms.
    childPart->hook = [&] { ++childDestroyed; };
    // The parent's clean-up removes a component of its own child, which goes with the tree anyway.
    parent->AddComponent<OnDestroyHook>()->hook = [&] { scene->Destroy(childPart); };
    scene->Destroy(parent);
    loop.Frame(1 / 60.f);
    // The second frame would bring out a leftover request for the component that was already freed
    // with its tree.
    loop.Frame(1 / 60.f);
    EXPECT_EQ(childDestroyed, 1);
    EXPECT_TRUE(scene->Objects().empty());
}

TEST_F(Lifecycle, AnOnDestroyMayAddAComponentToItsOwnObject) {
    SceneObject* o = scene->CreateObject("o");
    int lateDestroyed = 0;
    o->AddComponent<OnDestroyHook>()->hook = [&] {
        // The object's list of components grows while its OnDestroy callbacks are being run, so
        // whatever walks that list must cope with the growth and also reach the newcomer.
        o->AddComponent<OnDestroyHook>()->hook = [&] { ++lateDestroyed; };
    };
    scene->Destroy(o);
    // One frame has to be enough for both components, as the object is freed at its end.
    loop.Frame(1 / 60.f);
    EXPECT_EQ(lateDestroyed, 1) << "the late component is removed with its object";
    EXPECT_TRUE(scene->Objects().empty());
}

TEST_F(Lifecycle, APlatformAnswerMayBringUpANewSystem) {
    bool answered = false;
    ASSERT_TRUE(DeliverLater(
        0,
        [&] {
            answered = true;
            // The first request creates the system, here from within a frame, so the set of
            // systems changes while the loop is running.
            scene->System<CountingSystem>();
        },
        "test answer"));
    loop.Frame(1 / 60.f);
    ASSERT_TRUE(answered);
    loop.Frame(1 / 60.f);
    // This request returns the same system, as a new one would show 0. The count of 2 covers the
    // frame in which it was created and the one after.
    EXPECT_EQ(scene->System<CountingSystem>().frames, 2)
        << "the new system takes part from the frame it came in";
}

// A base and a derived type without behaviour of their own, so that a lookup by the base can be
// checked to find both.
class Marker : public Component {};
class SpecialMarker : public Marker {};

TEST_F(Lifecycle, LookupsByTypeFollowEveryAddRemovalAndActivityChange) {
    SceneObject* a = scene->CreateObject("a");
    auto* first = a->AddComponent<Marker>();
    EXPECT_EQ(scene->FindComponent<Marker>(), first);
    // An empty answer for a type that is added a moment later. If lookups keep their results, this
    // one has to be dropped by then.
    EXPECT_EQ(scene->FindComponent<SpecialMarker>(), nullptr);
    // A later one, of a derived type: found as both, in creation order.
    SceneObject* b = scene->CreateObject("b");
    auto* special = b->AddComponent<SpecialMarker>();
    EXPECT_EQ(scene->FindComponents<Marker>(), (std::vector<Marker*>{first, special}));
    EXPECT_EQ(scene->FindComponent<SpecialMarker>(), special);
    // Inactive ones only when asked; removed ones never (and never read after they are freed).
    a->SetActive(false);
    // The first marker is skipped because its object is off, and the search moves on to the one on
    // b.
    EXPECT_EQ(scene->FindComponent<Marker>(), special);
    EXPECT_EQ(scene->FindComponent<Marker>(true), first);
    scene->Destroy(a);
    loop.Frame(1 / 60.f);
    EXPECT_EQ(scene->FindComponents<Marker>(true), (std::vector<Marker*>{special}));
    // Removes the component alone and leaves b in the scene, which must end the lookup just as
    // removing an object does.
    scene->Destroy(special);
    loop.Frame(1 / 60.f);
    EXPECT_EQ(scene->FindComponent<Marker>(true), nullptr);
    auto* again = scene->CreateObject("c")->AddComponent<Marker>();
    // The lookup just before found nothing, and a new component must show up at once, without a
    // frame in between.
    EXPECT_EQ(scene->FindComponent<Marker>(), again);
}

}  // namespace
}  // namespace nl
