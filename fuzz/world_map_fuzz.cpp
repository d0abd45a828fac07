// The free-roam map reader on any text, and every area of a map it accepts built into a scene: a broken
// map is a ContentError naming it; a raw parser exception, a crash, a hang or a float-to-int overflow in
// the builders is a fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/modules.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "world/map/world_area_builder.h"
#include "world/map/world_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nl;
    static const bool ready = [] {
        RegisterAllModules();
        SetLogSink([](std::string_view, bool) {});
        SceneManager::RegisterBuilder("FuzzMap", [](Scene&) {});
        return true;
    }();
    (void)ready;
    WorldMap map;
    try {
        map = WorldMap::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const ContentError&) {
        return 0;
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "map: a raw parser exception got out: %s\n", e.what());
        std::abort();
    }
    // What the traffic, the car reset and the autopilot ask of it.
    for (const Vec3& p : {map.spawnPosition, Vec3{map.bounds.x0, 0, map.bounds.z1}, Vec3{0, 0, 0}}) {
        const RoadPoint r = map.NearestRoad(p);
        if (r.road >= 0 && !std::isfinite(r.distance)) std::abort();
        (void)map.GroundHeight(p.x, p.z);
        (void)map.AreaAt(p.x, p.z);
    }
    for (std::size_t n = 0; n < map.nodes.size(); ++n) (void)map.RoadsAt(static_cast<int>(n));
    Time::Reset();
    Scene& scene = SceneManager::LoadSceneNow("FuzzMap");
    SceneObject* root = scene.CreateObject("Areas");
    WorldAreaBuilder::BuildEdges(map, root);
    for (const auto& [name, rect] : map.areas) WorldAreaBuilder::Build(map, name, root);
    SceneManager::Unload();
    return 0;
}
