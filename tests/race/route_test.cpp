// The waypoint route: distances, wrapping, straight and spline sampling, progress and laps.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "race/track_manager.h"
#include "race/waypoint_manager.h"

namespace nl {
namespace {

// Checks WaypointManager's distance sampling and TrackManager's progress and laps on routes small
// enough to work out by hand. MakeRoute turns a list of points into a template and builds it into
// the fixture's empty scene. Sampling a position also leaves its working in the route's public
// fields, such as Length, p1n and i, so the tests sample first and read the fields afterwards. The
// progress test steps the game loop instead, so that TrackManager moves its own progress.
class Route : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their components by string, so the types are registered before a scene or
        // a route is built.
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("RouteTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("RouteTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    // A route through points, its waypoints as child objects, set up as content would be.
    WaypointManager* MakeRoute(const std::vector<Vec3>& points, bool smooth) {
        nlohmann::json wp = nlohmann::json::array();
        for (auto& p : points) wp.push_back({p.x, p.y, p.z});
        nlohmann::json tpl = {
            {"name", "Track"},
            {"components", {{{"type", "WaypointManager"}, {"smoothNodes", smooth}, {"waypoints", wp}}}}};
        return Resources::Build(tpl, "test route", *scene, nullptr)->GetComponent<WaypointManager>();
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

// Compares axis by axis to a thousandth without stopping the test. A failure is reported at these
// lines, so what tells which call it came from.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// Sides of 100 and a lap of 400, so waypoint k lies at distance 100 * k.
const std::vector<Vec3> kSquare{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};

TEST_F(Route, ASquareCachesItsDistancesAndWrapsAround) {
    for (bool smooth : {false, true}) {
        WaypointManager* r = MakeRoute(kSquare, smooth);
        // Four waypoints give five entries, the last one closing the lap. The smooth route must
        // give the same table: distances are measured along the straight sides, not along the
        // curve.
        EXPECT_EQ(r->distances, (std::vector<float>{0, 100, 200, 300, 400}));
        ExpectNear(r->nodes.back(), kSquare[0], "the last node repeats the first");
        // Called for its effect on Length, which is read next.
        r->GetRoutePosition(0);
        EXPECT_FLOAT_EQ(r->Length, 400);
        for (float d : {50.0f, 175.0f, 399.0f})
            ExpectNear(r->GetRoutePosition(d + 400), r->GetRoutePosition(d), "a lap later is the same point");
        ExpectNear(r->GetRoutePosition(-50), r->GetRoutePosition(350), "negative distances wrap back");
        // Both forms pass through every waypoint.
        for (int k = 0; k < 4; ++k) ExpectNear(r->GetRoutePosition(100.0f * k), kSquare[k], "at a waypoint");
    }
}

TEST_F(Route, StraightSegmentsInterpolateAndSplinesBulgeOutward) {
    WaypointManager* straight = MakeRoute(kSquare, false);
    ExpectNear(straight->GetRoutePosition(150), {100, 0, 50}, "midpoint of waypoints 1 and 2");
    RoutePoint p = straight->GetRoutePoint(150);
    ExpectNear(p.direction, {0, 0, 1}, "heading from waypoint 1 to 2");
    // The uniform Catmull-Rom midpoint of a square's side lies outside the side.
    WaypointManager* smooth = MakeRoute(kSquare, true);
    // At the middle of a segment the four control points weigh -1/16, 9/16, 9/16 and -1/16. Here x
    // is (0 + 900 + 900 - 0) / 16 = 112.5 and z is (0 + 0 + 900 - 100) / 16 = 50.
    Vec3 m = smooth->GetRoutePosition(150);
    EXPECT_NEAR(m.x, 112.5f, 1e-3);
    EXPECT_NEAR(m.z, 50, 1e-3);
}

TEST_F(Route, EachDistanceFindsTheSegmentThatHoldsIt) {
    // A waypoint's own distance ends the segment before it (at i = 1), so the start of the lap is the
    // end of the closing segment; a waypoint repeated in place adds a segment of no length.
    WaypointManager* square = MakeRoute(kSquare, false);
    WaypointManager* repeated = MakeRoute({{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 100}}, false);
    struct Case {
        WaypointManager* route;
        float dist;
        int from, to;  // p1n and the waypoint after it
        float i;
        Vec3 position;
    };
    // Distances are first wrapped into one lap: 1250 is three laps and 50, and -400 is 0. On the
    // repeated route 100 still ends the first segment, while 100.5 skips the empty one from 1 to 2
    // and lies 0.5 / 100 = 0.005 into the next.
    const Case cases[] = {
        {square, 0, 3, 0, 1, {0, 0, 0}},         {square, 100, 0, 1, 1, {100, 0, 0}},
        {square, 150, 1, 2, 0.5f, {100, 0, 50}}, {square, 300, 2, 3, 1, {0, 0, 100}},
        {square, 350, 3, 0, 0.5f, {0, 0, 50}},   {square, 399.5f, 3, 0, 0.995f, {0, 0, 0.5f}},
        {square, 400, 3, 0, 1, {0, 0, 0}},       {square, 1250, 0, 1, 0.5f, {50, 0, 0}},
        {square, -50, 3, 0, 0.5f, {0, 0, 50}},   {square, -400, 3, 0, 1, {0, 0, 0}},
        {repeated, 100, 0, 1, 1, {100, 0, 0}},   {repeated, 100.5f, 2, 3, 0.005f, {100, 0, 0.5f}},
    };
    for (bool smooth : {false, true}) {
        for (const Case& c : cases) {
            // The flag can change on a route already built, since both forms share the same
            // distances.
            c.route->smoothNodes = smooth;
            const Vec3 p = c.route->GetRoutePosition(c.dist);
            const int n = c.route->numNodes;
            EXPECT_EQ(c.route->p1n, c.from) << c.dist;
            // The remainder makes the closing node, which repeats waypoint 0, count as waypoint 0.
            EXPECT_EQ(c.route->p2n % n, c.to) << c.dist;
            EXPECT_NEAR(c.route->i, c.i, 1e-4) << c.dist;
            if (smooth) {
                EXPECT_EQ(c.route->p0n, (c.from + n - 1) % n) << c.dist;
                EXPECT_EQ(c.route->p3n, (c.to + 1) % n) << c.dist;
            } else {
                ExpectNear(p, c.position, "on the straight segment");
            }
        }
    }
}

// One point has no segment, so no distances are cached and sampling throws. Callers ask CanSample
// first.
TEST_F(Route, ASingleWaypointCannotBeSampled) {
    WaypointManager* r = MakeRoute({{5, 0, 5}}, true);
    EXPECT_FALSE(r->CanSample());
    EXPECT_TRUE(r->distances.empty());
    EXPECT_THROW(r->GetRoutePosition(10), std::logic_error);
}

// The lap is one more than the whole lap lengths covered: 5580 is 3 * 1860, so the car is on lap
// 4. Only progressDistance is needed, hence no scene or route.
TEST_F(Route, LapsCountWholeLapLengthsOfProgress) {
    TrackManager t;
    struct Case {
        float progress;
        int lap;
    };
    for (auto c : {Case{0, 1}, {1859.9f, 1}, {1860, 2}, {3719.9f, 2}, {5580, 4}}) {
        t.progressDistance = c.progress;
        EXPECT_EQ(t.CurrentLap(), c.lap) << c.progress;
    }
}

TEST_F(Route, ProgressFollowsTheCarForwardAndNeverBack) {
    // The first side runs 500 along z from the origin, so on it the car's z is also its distance
    // along the route.
    WaypointManager* r = MakeRoute({{0, 0, 0}, {0, 0, 500}, {40, 0, 500}, {40, 0, 0}}, false);
    SceneObject* carObj = scene->CreateObject("Car");
    auto* t = carObj->AddComponent<TrackManager>();
    t->waypointManager = r;
    SceneObject* target = scene->CreateObject("Target");
    t->target = &target->transform;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    };
    frames(30);
    EXPECT_FLOAT_EQ(t->progressDistance, 0) << "a car on the line keeps its progress";
    // The car jumps in one step, and progress gets sixty frames to catch up.
    carObj->transform.SetPosition({0, 0, 100});
    frames(60);
    EXPECT_NEAR(t->progressDistance, 100, 0.5f);
    EXPECT_GT(target->transform.position().z, 100) << "the target runs ahead of the car";
    // Progress may settle up to half a unit from 100, so the value reached is kept and later
    // compared with itself.
    const float reached = t->progressDistance;
    for (float z : {80.0f, 40.0f, 0.0f}) {  // reversing down the straight
        carObj->transform.SetPosition({0, 0, z});
        frames(10);
        EXPECT_FLOAT_EQ(t->progressDistance, reached) << "driving back at z " << z;
    }
    frames(30);
    EXPECT_FLOAT_EQ(t->progressDistance, reached) << "standing still";
}

TEST(RaceContent, TheTrackIsOneLapLengthLong) {
    // Laps are counted in whole lap lengths of progress, so the track must be exactly that long.
    RegisterAllModules();
    SceneManager::RegisterBuilder("TrackLength", [](Scene&) {});
    Scene& s = SceneManager::LoadSceneNow("TrackLength");
    SceneObject* track = Resources::Instantiate(Resources::Load("Race/Track"), nullptr, &s);
    auto* r = track->GetComponent<WaypointManager>();
    // Stops the test here, since sampling an unusable route would throw.
    ASSERT_TRUE(r && r->CanSample());
    r->GetRoutePosition(0);
    EXPECT_NEAR(r->Length, TrackManager::kLapLength, 0.5f);
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
