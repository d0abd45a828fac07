// The ghost of a best run in a real window (Xvfb with Mesa in CI), at 1280 x 720 and 2400 x 1080: a
// glow in the shape of the player's car, ahead in the next lane, that reads at night and lets the road
// show through it, unlike a real car. Kept as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "arena_challenge_fixture.h"
#include "engine/platform/backend.h"
#include "engine/render/render_components.h"
#include "support/screenshot_window.h"
#include "world/challenges/challenge_ghost.h"
#include "world/challenges/ghost_car_look.h"

namespace nl::test {
namespace {

struct Shot : Picture {
    // Mean colour of the square of half-size r round (x, y), y from the bottom as the camera gives it.
    std::array<float, 3> Mean(float x, float y, int r) const {
        std::array<float, 3> sum{};
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int ix = static_cast<int>(x) + dx, iy = static_cast<int>(y) + dy;
                if (ix < 0 || iy < 0 || ix >= w || iy >= h) continue;
                for (int c = 0; c < 3; ++c) sum[c] += Px(ix, iy)[c];
                ++n;
            }
        for (float& s : sum) s /= std::max(n, 1);
        return sum;
    }
};

Shot Shoot(Backend& backend, const std::string& name) { return {ShootWindow(backend, name)}; }

class GhostScreenshot : public ArenaChallenge, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GhostScreenshot, TheBestRunGlowsAheadInTheShapeOfTheCar) {
    if (!std::getenv("NIGHTLINE_REQUIRE_DISPLAY")) GTEST_SKIP() << "run through ghost_screenshot_xvfb";
    const auto [w, h] = GetParam();
    std::string why;
    auto backend = CreateWindowBackend({w, h, false, "Nightline ghost test"}, why);
    ASSERT_TRUE(backend) << why;
    Write("Events/EventStarters/0/TimeTrial/0",
          "{\"name\":\"TimeTrialStarter\",\"position\":[0,0,40],\"children\":[{\"name\":\"Trigger\",\"tag\":"
          "\"event\","
          "\"position\":[0,0.6,0],\"components\":[{\"type\":\"EventProperties\",\"eventType\":\"TimeTrial\","
          "\"eventNo\":"
          "\"0\",\"time\":60,\"winCash\":300,\"loseCash\":100},{\"type\":\"BoxCollider\",\"isTrigger\":true,"
          "\"center\":"
          "[0,1,0],\"size\":[10,3,10]}]}]}");
    Write("Events/0/TimeTrials/0_TimeTrial",
          "{\"name\":\"Course\",\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[\"A\",\"B\","
          "\"C\"]}],"
          "\"children\":[{\"name\":\"A\",\"position\":[0,0,300]},{\"name\":\"B\",\"position\":[0,0,500]},{"
          "\"name\":"
          "\"C\",\"position\":[0,0,700]}]}");
    // A best run in the next lane that started 20 m ahead at a steady 10 m/s: the car catches it up.
    GhostRun best;
    best.checkpointTimes = {20, 40, 60};
    for (int i = 0; i <= 600; ++i) best.poses.push_back({i * 0.1f, {3.5f, 0, 60 + i * 1.0f}, 0});
    Prefs::SetString(ChallengeGhost::KeyFor("TimeTrial", "0", 0), best.Encode());

    loop.render = [&](Scene& s) { backend->Render(s); };
    Start();
    auto* ghost = runner->gameObject->AddComponent<ChallengeGhost>();
    ghost->runner = runner;
    ASSERT_TRUE(RunUntil([&] { return runner->state() == ChallengeRunner::State::Running; }, 30));
    ASSERT_TRUE(RunUntil([&] { return ghost->showing(); }, 2));
    SceneObject* g = ghost->ghostCar();
    ASSERT_TRUE(RunUntil(
        [&] { return g->transform.position().z - TheManager::carObject->transform.position().z < 9; }, 30))
        << "the car never caught the ghost up";
    backend->PollEvents();
    Frames(1);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const Shot with = Shoot(*backend, "challenge_ghost_" + size);
    std::vector<MeshRenderer*> parts = g->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GT(parts.size(), 5u) << "the ghost is a body with wheels, not a box";
    for (auto* r : parts) {
        EXPECT_FALSE(r->castShadows);
        for (const auto& m : r->materials) EXPECT_EQ(m, GhostGlow());
    }
    for (auto* r : parts) r->SetEnabled(false);
    Frames(1);
    const Shot without = Shoot(*backend, "challenge_ghost_hidden_" + size);
    for (auto* r : parts) r->SetEnabled(true);

    // The glow reads over the dark road: brighter and bluer than the road where the ghost is.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    const Vec3 at = cam->WorldToScreenPoint(g->transform.TransformPoint({0, 0.7f, 0}));
    ASSERT_TRUE(at.z > 0 && at.x > 0 && at.x < w && at.y > 0 && at.y < h) << "the ghost is off screen";
    const int r = std::max(2, w / 400);
    const auto lit = with.Mean(at.x, at.y, r), road = without.Mean(at.x, at.y, r);
    EXPECT_GT(lit[2], road[2] + 20) << "the ghost does not show: " << lit[2] << " against " << road[2];
    EXPECT_GT(lit[2], lit[0] * 1.3f) << "the glow is not the ghost's blue";
    // And it is light added to what is behind it, never a body hiding the road.
    for (int c = 0; c < 3; ++c) EXPECT_GE(lit[c] + 1, road[c]) << "channel " << c;
    SceneManager::Unload();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GhostScreenshot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nl::test
