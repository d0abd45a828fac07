// What guides the driver in the world: the nitro's flame, blur and gauge, and during a course the
// arrow over the car towards the next checkpoint and the course on the minimap.
#include <gtest/gtest.h>

#include <algorithm>

#include "../challenges/only_challenge.h"
#include "../freeroam_fixture.h"
#include "car/car_camera.h"
#include "car/vehicle_controller.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "profile/prefs.h"
#include "world/areas/mini_map_course.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/world_challenges.h"
#include "world/hud/checkpoint_arrow.h"
#include "world/hud/nitro_gauge_widget.h"

namespace nl::test {
namespace {

// Clip takes the half size of a window centred on the origin and shortens the leg in place, so
// {100, 100} spans -100 to 100 on both axes. Its result tells whether any part of the leg is left.
TEST(MiniMapCourseClip, KeepsThePartOfALegInsideTheMinimap) {
    // The clipped ends a2 and b2 are compared just for legs that are kept; the rejected rows leave
    // them empty.
    struct Case {
        Vec2 a, b;
        bool kept;
        Vec2 a2, b2;
    } cases[] = {
        {{-50, 0}, {50, 0}, true, {-50, 0}, {50, 0}},                // inside
        {{0, 0}, {200, 0}, true, {0, 0}, {100, 0}},                  // leaves on the right
        {{-300, -300}, {300, 300}, true, {-100, -100}, {100, 100}},  // crosses corner to corner
        {{150, -300}, {150, 300}, false, {}, {}},                    // passes beside it
        {{-200, 120}, {200, 120}, false, {}, {}},                    // passes above it
        {{20, 20}, {20, 20}, true, {20, 20}, {20, 20}},              // a point inside
    };
    for (const Case& c : cases) {
        // Clip writes into its arguments, so it gets copies and the table's own ends remain for
        // the failure message.
        Vec2 a = c.a, b = c.b;
        const bool kept = MiniMapCourse::Clip(a, b, {100, 100});
        EXPECT_EQ(kept, c.kept) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        // Without a kept leg on both sides there are no ends to compare, and a wrong verdict has
        // already been reported above.
        if (!kept || !c.kept) continue;
        EXPECT_NEAR(a.x, c.a2.x, 1e-3f);
        EXPECT_NEAR(a.y, c.a2.y, 1e-3f);
        EXPECT_NEAR(b.x, c.b2.x, 1e-3f);
        EXPECT_NEAR(b.y, c.b2.y, 1e-3f);
    }
}

class WorldGuidance : public FreeroamFixture {
protected:
    // The autopilot drives to the first time trial and starts it; true once it runs.
    bool RunFirstTimeTrial() {
        // With the other challenges out of the way, the autopilot has just the first time trial to
        // head for.
        LeaveOnlyChallenge("TimeTrial", 0);
        world = scene->FindComponent<WorldChallenges>();
        if (!world) return false;
        world->EnableAutopilot();
        // The drive is capped at 3000 frames. The state is read again after the loop, so hitting
        // the cap returns false instead of hanging.
        for (int f = 0; f < 60 * 50 && world->runner->state() != ChallengeRunner::State::Running; ++f)
            Frames(1);
        return world->runner->state() == ChallengeRunner::State::Running;
    }
    // Many sprites share one name, so this collects those that are active together with all their
    // parents. The list is a snapshot: after more frames have run it has to be asked for again.
    std::vector<UiSprite*> Shown(const char* name) {
        std::vector<UiSprite*> out;
        for (UiSprite* s :
             scene->Find("GpsCam")->FindChild("Course")->GetComponentsInChildren<UiSprite>(false))
            if (s->gameObject->name == name && s->gameObject->activeInHierarchy()) out.push_back(s);
        return out;
    }
    // Null until RunFirstTimeTrial has found it, so tests use it after that call has succeeded.
    WorldChallenges* world = nullptr;
};

// Follows one course from free roam, where nothing may be shown, through its first checkpoint
// change to leaving it, where everything must be gone again.
TEST_F(WorldGuidance, ACourseShowsTheArrowToTheNextCheckpointAndItsLineOnTheMinimapUntilItEnds) {
    OpenWorld(20);
    auto* guide = scene->FindComponent<CheckpointArrow>();
    ASSERT_NE(guide, nullptr);
    // Both an arrow not yet built and one built but hidden are fine before a course.
    EXPECT_TRUE(!guide->arrow || !guide->arrow->activeSelf()) << "no arrow in free roam";
    EXPECT_TRUE(Shown("CoursePoint").empty());
    ASSERT_TRUE(RunFirstTimeTrial());
    ChallengeRunner* r = world->runner;
    Frames(60);
    // The test later waits for the next checkpoint to change, which takes a course of at least
    // two.
    ASSERT_GE(r->checkpoints.size(), 2u);

    // The arrow hovers over the car and points (level) at the marker of the next checkpoint.
    ASSERT_TRUE(guide->arrow && guide->arrow->activeSelf());
    const Vec3 at = guide->arrow->transform.position();
    EXPECT_GT(at.y, TheManager::carObject->transform.position().y + 1.5f);
    // The arrow hovers above the car, so the height difference is dropped from both vectors and
    // just the heading is compared. A dot product of unit vectors above 0.99 allows about 8
    // degrees of error.
    Vec3 to = r->checkpointCollider->transform.position() - at;
    to.y = 0;
    Vec3 ahead = guide->arrow->transform.forward();
    ahead.y = 0;
    EXPECT_GT(Vec3::Dot(ahead.Normalized(), to.Normalized()), 0.99f);

    // The minimap: one dot is the next checkpoint, larger than the rest; the legs join them.
    const auto dots = Shown("CoursePoint");
    ASSERT_FALSE(dots.empty());
    // Dereferencing the result is valid because the list was found not empty just above.
    const auto biggest = std::max_element(dots.begin(), dots.end(),
                                          [](UiSprite* a, UiSprite* b) { return a->size.x < b->size.x; });
    EXPECT_EQ((*biggest)->size.x, MiniMapCourse::kNextDot);
    // Finding the largest dot does not show that it is alone, so the dots of that size are counted
    // as well.
    EXPECT_EQ(std::count_if(dots.begin(), dots.end(),
                            [](UiSprite* s) { return s->size.x == MiniMapCourse::kNextDot; }),
              1);
    EXPECT_FALSE(Shown("CourseLeg").empty());
    const int next = r->currentCheckpointNumber;

    // Through a checkpoint the next one moves on, and the arrow with it.
    for (int f = 0;
         f < 60 * 40 && r->currentCheckpointNumber == next && r->state() == ChallengeRunner::State::Running;
         ++f)
        Frames(1);
    // The loop also ends when the run stops or after 2400 frames; this check tells a passed
    // checkpoint from those two.
    ASSERT_NE(r->currentCheckpointNumber, next);
    // A moment for the arrow to turn to the new marker before its heading is measured.
    Frames(2);
    // Both positions are read afresh, since the car and the marker have moved since the first
    // measurement.
    to = r->checkpointCollider->transform.position() - guide->arrow->transform.position();
    to.y = 0;
    ahead = guide->arrow->transform.forward();
    ahead.y = 0;
    EXPECT_GT(Vec3::Dot(ahead.Normalized(), to.Normalized()), 0.99f);

    // Leaving the run takes both away.
    world->autopilot->SetEnabled(false);
    r->LeaveButton();
    // The hiding is checked after some frames, so it need not happen within the call itself.
    Frames(30);
    EXPECT_FALSE(guide->arrow->activeSelf());
    EXPECT_TRUE(Shown("CoursePoint").empty());
    EXPECT_TRUE(Shown("CourseLeg").empty());
}

// The nitro key stays down from its first press until the tank is empty. The effects therefore
// have to go out because the nitro is used up, not because the key was let go.
TEST_F(WorldGuidance, NitroInTheWorldShowsAFlameBlursWidensTheViewAndItsGaugeRunsDownToEmpty) {
    OpenWorld(20);
    auto* gauge = scene->FindComponent<WorldNitroGauge>();
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->gauge.fill, nullptr);
    ASSERT_NE(gauge->gauge.label, nullptr);
    SceneObject* flame = TheManager::nosLightEffectParent;
    MotionBlurEffect* blur = TheManager::motionBlurEffect;
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(blur->enabled());
    VehicleController* car = TheManager::carController;
    // The baseline has to be taken before the key is pressed, because nitro raises this limit.
    const float fovBefore = TheManager::carCamera->maximumFOV;

    Input::SetAxis("Vertical", 1);
    // The car gathers speed on the throttle alone first, so what follows is the answer to the
    // nitro key.
    Frames(50);
    Input::SetKey("n", true);
    Frames(5);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_TRUE(blur->enabled());
    EXPECT_GT(TheManager::carCamera->maximumFOV, fovBefore);
    EXPECT_EQ(gauge->gauge.label->text, "NITRO");
    // Read after five frames of burning, so this is a starting mark for the comparison and not
    // necessarily a full bar.
    const float full = gauge->gauge.fill->fillAmount;
    Frames(50);
    EXPECT_LT(gauge->gauge.fill->fillAmount, full) << "the gauge runs down";

    // Burns until no more than 3 units are left, for at most 600 frames; the three frames after it
    // give the effects and the label time to follow.
    for (int i = 0; i < 600 && car->nosAmount > 3; ++i) Frames(1);
    Frames(3);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(gauge->gauge.label->text, "NITRO EMPTY");
    EXPECT_LT(gauge->gauge.fill->fillAmount, 0.05f);
    Input::SetKey("n", false);
    Input::SetAxis("Vertical", 0);
}

}  // namespace
}  // namespace nl::test
