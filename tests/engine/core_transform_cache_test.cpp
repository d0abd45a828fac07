// World poses and activity are kept between changes: every change of a local pose, a parent or an
// activity must reach what is read below it, and the kept values must equal a fresh walk up the
// chain bit for bit (race results depend on it).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace nl {
namespace {

// The chain walked on every read, from local poses only.
Vec3 FreshPoint(const Transform& t, const Vec3& local) {
    // Scale first, then rotation, then the offset, and the result is handed to the parent as a
    // point in its space. The comparisons are exact and float arithmetic depends on its order, so
    // regrouping these operations can make the tests fail.
    const Vec3 p = t.localRotation() * Vec3::Scale(local, t.localScale()) + t.localPosition();
    return t.parent() ? FreshPoint(*t.parent(), p) : p;
}
// The object's own rotation and scale do not move it, so the walk begins with its local position
// in the parent's space.
Vec3 FreshPosition(const Transform& t) {
    return t.parent() ? FreshPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
// The parent's rotation stands on the left, as quaternion products depend on their order.
Quat FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Scales are multiplied axis by axis, without regard to rotations in between.
Vec3 FreshScale(const Transform& t) {
    return t.parent() ? Vec3::Scale(FreshScale(*t.parent()), t.localScale()) : t.localScale();
}
// Starts at the object itself, as one inactive link anywhere up to the root is enough to make it
// inactive.
bool FreshActive(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Compares the engine's answers with the walks above, which use nothing but local values and
// parents. The trace adds the object's name to a failure.
void ExpectFresh(const SceneObject& o) {
    SCOPED_TRACE(o.name);
    EXPECT_EQ(o.transform.position(), FreshPosition(o.transform));
    EXPECT_EQ(o.transform.rotation(), FreshRotation(o.transform));
    EXPECT_EQ(o.transform.lossyScale(), FreshScale(o.transform));
    EXPECT_EQ(o.activeInHierarchy(), FreshActive(o));
}

// Shows whether Update reached an object, so that activity is checked by its effect as well as by
// its flags.
class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class TransformCache : public ::testing::Test {
public:  // the table's changes reach the objects through the fixture
    void SetUp() override {
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("TransformCacheTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("TransformCacheTest");
        // A chain of three and a separate root to move things under. With the turn of 90 degrees
        // and the scale of 2, the child's (1, 0, 0) becomes (2, 2, 3) below grand and about (13,
        // 2, -2) in the world, so an omitted link gives a visibly different result.
        grand = scene->CreateObject("grand");
        parent = scene->CreateObject("parent", grand);
        child = scene->CreateObject("child", parent);
        other = scene->CreateObject("other");
        grand->transform.SetLocalPosition({10, 0, 0});
        grand->transform.SetLocalEulerAngles({0, 90, 0});
        parent->transform.SetLocalPosition({0, 2, 3});
        parent->transform.SetLocalScale({2, 2, 2});
        child->transform.SetLocalPosition({1, 0, 0});
        other->transform.SetLocalPosition({-5, 1, 0});
        other->transform.SetLocalEulerAngles({0, 0, 30});
    }
    void TearDown() override { SceneManager::Unload(); }
    // Everything read once, so every cache is filled before the change under test.
    void ReadAll() {
        for (SceneObject* o : {grand, parent, child, other}) ExpectFresh(*o);
    }
    GameLoop loop;
    Scene* scene = nullptr;
    SceneObject *grand = nullptr, *parent = nullptr, *child = nullptr, *other = nullptr;
};

TEST_F(TransformCache, AChangeAboveReachesAChildReadAfterIt) {
    // The text identifies the case in failures and also serves as a key: one case is picked out by
    // it below.
    struct Case {
        const char* what;
        std::function<void(TransformCache&)> change;
    };
    const std::vector<Case> cases = {
        {"parent moved", [](TransformCache& f) { f.parent->transform.SetLocalPosition({0, 5, 3}); }},
        {"grandparent turned", [](TransformCache& f) { f.grand->transform.Rotate({0, 30, 0}); }},
        {"grandparent scaled", [](TransformCache& f) { f.grand->transform.SetLocalScale({1, 3, 1}); }},
        {"parent placed in world space", [](TransformCache& f) { f.parent->transform.SetPosition({4, 4, 4}); }},
        {"child reparented, world pose kept",
         [](TransformCache& f) { f.child->transform.SetParent(&f.other->transform); }},
        {"child reparented, local pose kept",
         [](TransformCache& f) { f.child->transform.SetParent(&f.other->transform, false); }},
        {"parent moved to the root", [](TransformCache& f) { f.parent->transform.SetParent(nullptr, false); }},
        {"grandparent put under another",
         [](TransformCache& f) { f.grand->transform.SetParent(&f.other->transform, false); }},
        {"new parent moved after reparenting",
         [](TransformCache& f) {
             f.child->transform.SetParent(&f.other->transform);
             // A read whose result is dropped: it fills the child's kept pose under the new
             // parent, so that the move on the next line has something to make stale.
             f.child->transform.position();
             f.other->transform.Translate({0, 0, 7});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the scene by hand so that a case does not inherit the changes of the one
        // before. The object pointers are new afterwards, which is why the changes reach them
        // through the fixture.
        TearDown();
        SetUp();
        ReadAll();
        const Vec3 before = child->transform.position();
        const unsigned version = child->transform.version();
        c.change(*this);
        // The child first, before anything above it is read again.
        ExpectFresh(*child);
        // The version must move in each case, even when the world pose stays the same, so code
        // that remembers a version learns of the change.
        EXPECT_NE(child->transform.version(), version);
        // This change is meant to leave the world position alone, so it cannot be asked to differ.
        if (std::string(c.what) != "child reparented, world pose kept") {
            EXPECT_NE(child->transform.position(), before);
        }
        ReadAll();
    }
}

TEST_F(TransformCache, APartialReadStillLetsTheNextChangeAboveThrough) {
    ReadAll();
    // Only the child's position read after a change two levels up, then the middle one moved.
    grand->transform.SetLocalPosition({11, 0, 0});
    // Brings the child's position up to date and nothing else. If marking stopped at the first
    // object already out of date, the next write to the parent might not reach the child.
    child->transform.position();
    parent->transform.SetLocalPosition({0, 3, 3});  // a write that reads nothing first
    EXPECT_EQ(child->transform.position(), FreshPosition(child->transform));
    // The same with only the rotation read: the position waits, and still sees the next change.
    grand->transform.SetLocalPosition({12, 0, 0});
    child->transform.rotation();
    parent->transform.SetLocalRotation(Quat::Euler(0, 0, 45));
    ExpectFresh(*child);
    grand->transform.SetLocalPosition({12, 0, 1});
    // Refreshing the parent's rotation must not make its position count as up to date too, or the
    // child would miss the grandparent's move.
    parent->transform.rotation();
    EXPECT_EQ(child->transform.position(), FreshPosition(child->transform));
}

TEST_F(TransformCache, DeactivatingAGrandparentStopsTheGrandchildAndReactivatingResumesIt) {
    auto* counter = child->AddComponent<Counter>();
    // A frame of zero seconds still calls Update once, so the frames in this test count calls
    // without moving time on.
    loop.Frame(0.0f);
    ASSERT_EQ(counter->updates, 1);
    ASSERT_TRUE(counter->isActiveAndEnabled());

    grand->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(counter->isActiveAndEnabled());
    loop.Frame(0.0f);
    EXPECT_EQ(counter->updates, 1);

    child->SetActive(false);  // off itself while its grandparent is off
    // Switching the grandparent on again restores the parent but not the child, whose own switch
    // was turned off in the meantime.
    grand->SetActive(true);
    EXPECT_TRUE(parent->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    loop.Frame(0.0f);
    // One update from the first frame and one from the last. The frame while the chain was off
    // added none.
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(TransformCache, ReparentingCarriesActivityWithTheNewParent) {
    other->SetActive(false);
    ReadAll();
    // No SetActive is called on the child: the change of parent alone has to alter its activity.
    child->transform.SetParent(&other->transform);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->transform.SetParent(&other->transform);
    EXPECT_FALSE(parent->activeInHierarchy());
    child->transform.SetParent(&grand->transform);
    EXPECT_TRUE(child->activeInHierarchy());
    // Only the parent and other are affected now, since the child has moved back under grand.
    // ReadAll compares all four.
    other->SetActive(true);
    ReadAll();
}

TEST_F(TransformCache, RandomChangesAndPartialReadsNeverLeaveAStaleValue) {
    std::vector<SceneObject*> all{grand, parent, child, other};
    // The list grows as it is read: the extras go under grand, parent, child and other in turn,
    // which makes eight objects.
    for (int i = 0; i < 4; ++i) all.push_back(scene->CreateObject("extra" + std::to_string(i), all[i]));
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        // The seed is fixed, so a failing step can be reproduced. Unsigned overflow wraps by
        // definition, and the shift leaves out the low bits, which repeat with short periods in
        // this kind of generator.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto pick = [&]() { return all[next(static_cast<std::uint32_t>(all.size()))]; };
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = pick();
        // Gives values from -10 to 9.9 in steps of 0.1.
        const float a = static_cast<float>(next(200)) * 0.1f - 10.0f;
        switch (next(9)) {
        case 0: o->transform.SetLocalPosition({a, 1, -a}); break;
        case 1: o->transform.Rotate({a, 2 * a, 0}); break;
        // Stays between 0.9 and about 1.1, so the scale never becomes zero or negative.
        case 2: o->transform.SetLocalScale({1, 1 + 0.01f * a, 1}); break;
        case 3: o->transform.SetPosition({0, a, 1}); break;
        // One time in four the object goes to the root. The last argument decides by chance
        // whether the world pose is kept. The picked parent may be the object itself or one below
        // it, and a chain that closed on itself would make the walks above run without end.
        case 4: o->transform.SetParent(next(4) == 0 ? nullptr : &pick()->transform, next(2) == 0); break;
        case 5: o->SetActive(!o->activeSelf()); break;
        // This case and the two after it change nothing: they read one value so that later changes
        // meet chains that are only partly up to date.
        case 6: o->transform.rotation(); break;
        case 7: o->transform.position(); break;
        default: o->activeInHierarchy(); break;
        }
        // Checking in about one step of four lets several changes pile up between full reads, as a
        // check after every step would keep refreshing the values.
        if (next(4) == 0) {
            SCOPED_TRACE("step " + std::to_string(step));
            ExpectFresh(*pick());
        }
    }
    // The final pass covers objects that the random checks may have missed since their last
    // change.
    for (SceneObject* o : all) ExpectFresh(*o);
}

}  // namespace
}  // namespace nl
