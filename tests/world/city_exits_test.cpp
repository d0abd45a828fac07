// Out of the city every way with the gas held for four minutes, steered by short input scripts as a
// new player would: the car never drops below the ground, is always in one of the map's areas, and no
// fall or rescue is scored as a jump.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "engine/input/input.h"
#include "freeroam_fixture.h"
#include "hub/the_manager.h"
#include "world/areas/world_areas.h"
#include "world/car_rescue.h"
#include "world/hud/driving_hud.h"
#include "world/stunts/stunt_scoring.h"

namespace nl::test {
namespace {

struct Steer {
    float at;  // seconds from the spawn
    float horizontal;
};

struct Exit {
    const char* name;
    std::vector<Steer> script;
};

void PrintTo(const Exit& e, std::ostream* os) { *os << e.name; }

class CityExits : public FreeroamFixture, public ::testing::WithParamInterface<Exit> {};

TEST_P(CityExits, FourMinutesOfGasNeverFallOutOfTheWorld) {
    OpenWorld(2);
    const Exit& exit = GetParam();
    Input::SetAxis("Vertical", 1);
    size_t next = 0;
    float lowest = 1e9f, kmBefore = 0;
    std::string outside;
    int fallsScored = 0;
    for (int frame = 0; frame < 240 * 50; ++frame) {
        const float t = frame * 0.02f;
        while (next < exit.script.size() && exit.script[next].at <= t)
            Input::SetAxis("Horizontal", exit.script[next++].horizontal);
        // A speed camera on the way freezes the world on its photo: drive on as its button would.
        mc->CallOperation("DisableCapturedSpeed");
        Frames(1);
        const Vec3 p = TheManager::carObject->transform.position();
        lowest = std::min(lowest, p.y);
        if (mc->areas->currentArea.empty() && outside.empty())
            outside = std::to_string(p.x) + ", " + std::to_string(p.z) + " at " + std::to_string(t) + " s";
        // A jump that ends this frame ends on the ground it landed on, never down in a void or the sea.
        if (mc->hud->jumpKM > kmBefore && p.y < -1) ++fallsScored;
        kmBefore = mc->hud->jumpKM;
        if (std::getenv("EXITS_DEBUG") && frame % 500 == 0)
            printf("%s t=%.0f p=%.0f,%.1f,%.0f area=%s v=%.0f resets=%d\n", exit.name, t, p.x, p.y, p.z,
                   mc->areas->currentArea.c_str(), TheManager::carController->speed,
                   mc->rescue->automaticResets);
    }
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
    EXPECT_GT(lowest, -5) << exit.name;
    EXPECT_TRUE(outside.empty()) << exit.name << ": in no area at " << outside;
    EXPECT_EQ(fallsScored, 0) << exit.name;
}

// The first is the fault's own script: full steer for two seconds at 0, 60 and 120 s.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CityExits,
    ::testing::Values(Exit{"NorthAlongTheEdge", {{0, 1}, {2, 0}, {60, 1}, {61, 0}, {120, 1}, {122, 0}}},
                      Exit{"EastToThePort", {{0, 0}, {40, 0.4f}, {42, 0}, {90, -1}, {91, 0}}},
                      Exit{"SouthWest", {{0, -1}, {2.5f, 0}, {70, -1}, {71, 0}, {150, 1}, {152, 0}}},
                      Exit{"CircleAndOut",
                           {{0, 0.3f}, {20, 0}, {100, -0.5f}, {103, 0}, {180, 1}, {181.5f, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nl::test
