// The "Freeroam" scene: the night map's areas and connections, the edges, zones and detail areas,
// the HUD, the set-up component (created first, it builds the car) and the world controller.
#include "world/freeroam_scene.h"

#include "engine/component_registry.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "world/areas/area_components.h"
#include "world/areas/map_cursors.h"
#include "world/areas/mini_map.h"
#include "world/areas/shop_icons.h"
#include "world/game_play_manager.h"
#include "world/hud/checkpoint_arrow.h"
#include "world/hud/nitro_gauge_widget.h"
#include "world/map/world_area_builder.h"
#include "world/map/world_map.h"
#include "world/menu_controller.h"
#include "world/pickups/pickup_components.h"
#include "world/traffic/traffic_spawner.h"

namespace nl {

namespace {

// Creates a named object under the world and builds one map area into it. A hidden area is built
// in full first and switched off afterwards, so showing it later takes no more than activating it.
SceneObject* Area(Scene& s, SceneObject* world, const char* name, const std::string& area, bool shown) {
    SceneObject* o = s.CreateObject(name, world);
    WorldAreaBuilder::Build(WorldMap::Get(), area, o);
    if (!shown) o->SetActive(false);
    return o;
}

// Builds the scene in two stages: first the scenery, the HUD and the empty parents, then the two
// managers that are given pointers to them. The managers come last because each object they refer
// to must already exist.
void BuildFreeroam(Scene& s) {
    const WorldMap& map = WorldMap::Get();
    // The render settings are static and not tied to this scene, so they hold until other code
    // sets them again.
    RenderSettings::ambientSky = {0.16f, 0.17f, 0.26f, 1};
    RenderSettings::ambientGround = {0.06f, 0.06f, 0.08f, 1};
    RenderSettings::fogColor = {0.03f, 0.035f, 0.07f, 1};
    RenderSettings::fogDensity = 0.0022f;
    SceneObject* moon = s.CreateObject("Moon");
    moon->transform.SetEulerAngles({40, -30, 0});
    auto* light = moon->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.35f;
    light->color = {0.7f, 0.78f, 1, 1};

    SceneObject* world = s.CreateObject("World");
    WorldAreaBuilder::BuildEdges(map, s.CreateObject("Edges", world));
    SceneObject* city = Area(s, world, "CityParent", "City", true);
    // The port and the airport wait hidden until the car nears them; the countryside is spawned on
    // first entry ("Misc/OffroadParent").
    SceneObject* port = Area(s, world, "PortParent", "Port", false);
    SceneObject* airport = Area(s, world, "AirportParent", "Airport", false);
    // The connections start visible, unlike the port and the airport, so the roads leading there
    // can be seen before those areas are shown.
    SceneObject* portCity = Area(s, world, "PortCityConnection", "PortCity", true);
    SceneObject* cityAirport = Area(s, world, "CityAirportConnection", "CityAirport", true);
    SceneObject* cityOffroad = Area(s, world, "CityOffroadConnection", "CityOffroad", true);
    SceneObject* airportOffroad = Area(s, world, "AirportOffroadConnection", "AirportOffroad", true);
    // The zones are not handed to the managers, so their pointer is not kept, unlike those of the
    // detail areas and the HUD.
    Resources::Instantiate(Resources::Load("Freeroam/Zones"), nullptr, &s);
    SceneObject* details = Resources::Instantiate(Resources::Load("Freeroam/DetailAreas"), nullptr, &s);
    SceneObject* events = s.CreateObject("EventsParent");
    SceneObject* trafficManager = s.CreateObject("TrafficManager");
    SceneObject* start = s.CreateObject("CarStartPositionMain");
    // A bare marker that carries the map's spawn point and heading. It reaches the set-up
    // component as carStartPositionMain.
    start->transform.SetPositionAndRotation(map.spawnPosition, Quat::Euler(0, map.spawnYaw, 0));
    SceneObject* hud = Resources::Instantiate(Resources::Load("Freeroam/Hud"), nullptr, &s);

    // The set-up first (it builds the car), then the world controller.
    s.deferActivation++;
    // While the counter above is raised, new objects wait to be activated. That leaves time to
    // fill in the fields below before Awake runs; without it the managers would wake with null
    // parents.
    SceneObject* gpmObject = s.CreateObject("GamePlayManager");
    auto* gpm = gpmObject->AddComponent<GamePlayManager>();
    SceneObject* mcObject = s.CreateObject("MenuController");
    auto* mc = mcObject->AddComponent<MenuController>();
    // Both objects must exist before this link can be made, which is why the controller is created
    // before either of them is activated.
    gpm->menuController = mc;
    gpm->carStartPositionMain = start;
    gpm->cityParent = city, gpm->portParent = port, gpm->airportParent = airport;
    gpm->portCityConnection = portCity, gpm->cityAirportConnection = cityAirport;
    gpm->cityOffroadConnection = cityOffroad, gpm->airportOffroadConnection = airportOffroad;
    // The same object serves as the city's details and as the parent of the detail areas, so
    // switching one off switches off the other.
    gpm->cityDetailsParent = details;
    gpm->detailAreasParent = details;
    // Only direct children count as detail areas. Anything nested deeper follows its parent.
    for (Transform* t : details->transform.children()) gpm->detailAreas.push_back(t->gameObject);
    gpm->eventsParent = events;
    gpm->trafficManager = trafficManager;
    mc->hudRoot = hud;
    s.deferActivation--;
    // The counter is lowered first, then the set-up wakes before the controller. Swapping these
    // two calls would wake the controller before the car has been built.
    s.ActivatePending(gpmObject);
    s.ActivatePending(mcObject);
}

}  // namespace

// Ties component names to their types and the scene's name to its builder. It must run before the
// scene is requested, since BuildFreeroam is private to this file and can be reached only through
// this registration.
void RegisterFreeroam() {
    ComponentRegistry::Register<GamePlayManager>("GamePlayManager");
    ComponentRegistry::Register<MenuController>("MenuController");
    ComponentRegistry::Register<WorldAreaBuilder>("WorldAreaBuilder");
    ComponentRegistry::Register<TrafficSpawner>("TrafficSpawner");
    ComponentRegistry::Register<DistanceDisableObject>("DistanceDisableObject");
    ComponentRegistry::Register<NavArrow>("NavArrow");
    ComponentRegistry::Register<MiniMap>("MiniMap");
    ComponentRegistry::Register<WorldMapPanel>("WorldMapPanel");
    ComponentRegistry::Register<ChallengeMapInfoButton>("ChallengeMapInfoButton");
    ComponentRegistry::Register<ShopIconSpawner>("ShopIconSpawner");
    ComponentRegistry::Register<ShopMapInfoButton>("ShopMapInfoButton");
    ComponentRegistry::Register<WorldNitroGauge>("WorldNitroGauge");
    ComponentRegistry::Register<CheckpointArrow>("CheckpointArrow");
    RegisterPickupComponents();
    // Only stores the function; nothing is built until the scene manager calls it.
    SceneManager::RegisterBuilder("Freeroam", BuildFreeroam);
}

}  // namespace nl
