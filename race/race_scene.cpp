/*
 * Turns the race's JSON data into a scene while activation is held back, then wakes the root
 * objects in the order they were added. The track comes first, because its route supplies the
 * poses of the cars, the trackside and dolly cameras, the gantry and the scenery. UiManager is
 * created next and collects what it will run: the car engines with the player's at index 0, the
 * switchable cameras, the signal strip and the three lamps. Missing fields fall back to defaults,
 * while wrongly formed ones stop the build with a ContentError that names the file.
 */
#include "race/race_scene.h"

#include <string>

#include "engine/command_line.h"
#include "engine/json_types.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "props/lamp_effects.h"
#include "props/road_reset.h"
#include "race/car_engine.h"
#include "race/grass_drag.h"
#include "race/race_cameras.h"
#include "race/race_car_looks.h"
#include "race/race_driver.h"
#include "race/race_prize.h"
#include "race/race_track.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"
#include "race/waypoint_manager.h"

namespace nl {

namespace {

constexpr const char* kRaceData = "Race/Race";

// Reads one field, or gives the fallback when the key is absent. The where text goes in front of
// any error, so a wrong value can be traced to its file and key.
template <class T>
T Field(const nlohmann::json& j, const char* key, T fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    // bool counts as arithmetic in C++, so it is excluded by name and takes the get path below,
    // which refuses a number given for a bool.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        T out{};
        if (!ContentNumber(j.at(key), out))
            throw ContentError(where + ": field \"" + key + "\" must be " + ContentNumberForm<T>() +
                               " (got " + ContentValueShown(j.at(key)) + ")");
        return out;
    }
    // The library's own exception knows neither the file nor the field, so it is replaced by a
    // ContentError that carries both.
    try {
        return j.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw ContentError(where + ": field \"" + key + "\" has the wrong form (got " +
                           ContentValueShown(j.at(key)) + ")");
    }
}

// A pose beside the route: along metres from the line, side metres to its right, facing the route.
void PoseOnRoute(WaypointManager& route, float along, float side, float height, Vec3& pos, Quat& rot) {
    RoutePoint p = route.GetRoutePoint(along);
    // Up crossed with the direction points right: a route running along (0, 0, 1) gives (1, 0, 0),
    // so side 3.2 moves the pose 3.2 m towards +x. The product is shorter than 1 on a slope and is
    // normalized to keep side in metres.
    Vec3 right = Vec3::Cross(Vec3::Up(), p.direction).Normalized();
    pos = p.position + right * side + Vec3{0, height, 0};
    rot = Quat::LookRotation(p.direction);
}

SceneObject* MakeCamera(Scene& scene, const std::string& name, float fov) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<Camera>()->fieldOfView = fov;
    return o;
}

}  // namespace

void BuildRaceScene(Scene& scene) {
    const Template& data = Resources::Load(kRaceData);
    const nlohmann::json& j = data.data;
    const std::string where = Resources::ContentRoot() + "/" + kRaceData + ".json";
    const bool autopilot = CommandLine::Has("autopilot");
    int laps = CommandLine::GetInt("laps", 3);
    if (laps < 1) {
        LogError("--laps " + std::to_string(laps) + ": a race has at least 1 lap; racing 1");
        laps = 1;
    }

    // Components are added first and given their fields afterwards, so none may wake in between.
    // UiManager::Awake, for one, needs menuTemplate, the car list and the start lights already
    // filled in.
    scene.deferActivation++;
    // Holds the objects made without a parent, in the order they are to wake. Children such as the
    // gantry's lamps are not listed, as they belong to a root that is.
    std::vector<SceneObject*> roots;

    const Template& trackTpl = Resources::Load(Field<std::string>(j, "track", "Race/Track", where));
    // What is wrong with the track is said of the track's own file.
    const std::string trackFile = Resources::ContentRoot() + "/" + trackTpl.path + ".json";
    SceneObject* track = Resources::Instantiate(trackTpl, nullptr, &scene);
    roots.push_back(track);
    WaypointManager* route = track->GetComponent<WaypointManager>();
    if (!route) throw ContentError(trackFile + ": the track has no WaypointManager");
    // The track has not woken yet, so its route is prepared by hand here; PoseOnRoute samples it
    // long before the activation at the end.
    route->CachePositionsAndDistances();
    if (!route->CanSample())
        throw ContentError(trackFile + ": the track needs at least two \"waypoints\" (got " +
                           std::to_string(route->listWaypointNodes.waypoints.size()) + ")");

    auto* ui = scene.CreateObject("UiManager")->AddComponent<UiManager>();
    roots.push_back(ui->gameObject);
    ui->totalLaps = laps;
    ui->quitWhenDone = autopilot;
    // Only the template's address is stored. UiManager::Awake makes the menu from it once the
    // scene wakes.
    ui->menuTemplate = &Resources::Load(Field<std::string>(j, "menu", "Race/RaceMenu", where));
    ui->sptGear = Field<std::vector<std::string>>(j, "gearSprites", {}, where);
    ui->prizes = ReadRacePrizes(j, where);

    // The cars on the grid, behind the line so that every car drives the full laps.
    const Template& carTpl =
        Resources::Load(Field<std::string>(j, "carTemplate", "Race/Cars/RaceCar", where));
    const nlohmann::json grid = Field<nlohmann::json>(j, "grid", nlohmann::json::object(), where);
    const float firstSlot = Field<float>(grid, "firstSlot", 6, where),
                spacing = Field<float>(grid, "spacing", 7, where),
                lateral = Field<float>(grid, "lateral", 3.2f, where);
    const nlohmann::json driver = Field<nlohmann::json>(j, "driver", nlohmann::json::object(), where);
    const auto cars = Field<nlohmann::json>(j, "cars", nlohmann::json::array(), where);
    // The count is fixed because car 0 is the player's and the other three each take one entry of
    // the opponents list.
    if (!cars.is_array() || cars.size() != 4)
        throw ContentError(where + ": \"cars\" must list exactly four cars");
    // The player races the car the garage has selected, as it is fitted; the others race other models.
    const std::string playerModel = PrepareRaceLooks();
    const auto preferred = Field<std::vector<std::string>>(j, "opponentModels", {}, where);
    for (const std::string& id : preferred)
        if (id.empty() || id.find_first_of("/\\.") != std::string::npos ||
            !Resources::TryLoad("CarPlexas/" + id + "_Car"))
            throw ContentError(where + ": \"opponentModels\" entry \"" + id +
                               "\" names no car under \"CarPlexas/\"");
    const std::vector<std::string> opponents = OpponentModels(playerModel, preferred, 3);
    // The loop below reads opponents[k - 1] for k from 1 to 3, so a shorter list would be read
    // past its end.
    if (opponents.size() < 3)
        throw ContentError(where + ": \"opponentModels\" must name three cars besides the player's (\"" +
                           playerModel + "\")");
    for (size_t k = 0; k < cars.size(); ++k) {
        const auto& c = cars[k];
        // Without a "slot" the cars line up in list order. Slots should differ, as equal ones give
        // the same pose.
        const int slot = Field<int>(c, "slot", static_cast<int>(k), where);
        Vec3 pos;
        Quat rot;
        // Negative distances lie behind the line. With the defaults, slot 0 stands 6 m back and
        // 3.2 m to the left, slot 1 stands 13 m back and 3.2 m to the right, and slot 3 is last at
        // 27 m.
        PoseOnRoute(*route, -(firstSlot + slot * spacing), slot % 2 ? lateral : -lateral, 0.35f, pos, rot);
        SceneObject* o = Resources::Instantiate(carTpl, pos, rot, nullptr, &scene);
        roots.push_back(o);
        o->name = Field<std::string>(c, "name", "Car " + std::to_string(k), where);
        RaceCarLook look;
        look.carID = k == 0 ? playerModel : opponents[k - 1];
        // Only the player's car uses the stored looks; "paint" is read for the other cars alone,
        // so one given for car 0 has no effect.
        look.storedLooks = k == 0;
        if (k > 0 && c.contains("paint"))
            look.paint = Material::Load(Field<std::string>(c, "paint", "", where));
        DressRaceCar(o, look);
        auto* engine = o->GetComponent<CarEngine>();
        auto* tracker = o->GetComponent<TrackManager>();
        if (!engine || !tracker)
            throw ContentError(where + ": the car template needs a CarEngine and a TrackManager");
        // The autopilot drives car 0 as the computer drives the others, with the same steering.
        engine->isPlayer = k == 0 && !autopilot;
        auto* grass = o->AddComponent<GrassDrag>();
        // Kerbs count as track: with the default sizes the half width is 14 * 0.5 + 1.2 = 8.2 m. A
        // track without a RaceTrack leaves the value GrassDrag starts with.
        if (auto* surface = track->GetComponent<RaceTrack>())
            grass->trackHalfWidth = surface->roadWidth * 0.5f + surface->kerbWidth;
        // The target is a root object and not a child of the car, so the car's own motion does not
        // drag it along.
        SceneObject* target = scene.CreateObject(o->name + " Target");
        roots.push_back(target);
        tracker->target = &target->transform;
        tracker->waypointManager = route;
        tracker->cName = o->name;
        if (k == 0) {
            // The player is put back on the route where its progress stands, facing along it.
            auto* reset = o->AddComponent<RoadReset>();
            reset->readKey = !autopilot;
            reset->roadAt = [route, tracker, engine](const Vec3&, RoadPose& pose) {
                // On the grid there is nothing to put right, and the line ahead would be a head start.
                if (!engine->start) return false;
                const RoutePoint p = route->GetRoutePoint(tracker->progressDistance);
                // A zero direction gives no heading to face, so the pose is left untouched and the
                // reset is declined.
                if (p.direction.SqrMagnitude() == 0) return false;
                pose = {p.position, p.direction};
                return true;
            };
            // The last position moves with the car, so that a distance measured from it does not
            // include the jump.
            reset->onReset = [tracker] { tracker->lastPosition = tracker->transform->position(); };
        }
        if (k == 0 && !autopilot) {
            o->AddComponent<CarControl>();
        } else {
            auto* d = o->AddComponent<RaceDriver>();
            d->pace = Field<float>(c, "pace", 0.9f, where);
            d->laneOffset = Field<float>(c, "laneOffset", 0, where);
            // The component's present value serves as the fallback, so a key missing from "driver"
            // keeps the default that RaceDriver defines.
            d->grip = Field<float>(driver, "grip", d->grip, where);
            d->brakeDecel = Field<float>(driver, "brakeDecel", d->brakeDecel, where);
            d->topSpeed = Field<float>(driver, "topSpeed", d->topSpeed, where);
            d->steerGain = Field<float>(driver, "steerGain", d->steerGain, where);
            // Raises the limit for a long grid and never lowers it. With the default spacing the
            // sum is 6 + 4 * 7 + 10 = 44 m, well over the 27 m between the last slot and the line.
            d->lostDistance = std::max(d->lostDistance, firstSlot + 4 * spacing + 10);
        }
        // The order matters: the screen, the cameras and the telemetry take car[0] as the
        // player's, also when the autopilot drives it.
        ui->car.push_back(engine);
    }
    CarEngine* player = ui->car[0];
    // These pivots are static and point into this scene, so UiManager::OnDestroy sets them back to
    // null.
    FrontLens::pivot = player->transform->Find("HeadLightPivot");
    RearLensFlare::pivot = player->transform->Find("RearLightPivot");

    // Race cameras: chase, in-car, trackside; held off until the dolly arrives.
    SceneObject* chase = MakeCamera(scene, "Chase Camera", 60);
    chase->AddComponent<RaceChaseCam>()->target = player->transform;
    // UiManager::NextCamera compares this name to switch to the in-car panel, so the two texts
    // must stay the same.
    SceneObject* inCar = MakeCamera(scene, "Driver Camera", 35);
    auto* dc = inCar->AddComponent<DriverCam>();
    dc->car = player;
    if (Transform* seat = player->transform->Find("DriverSeat")) dc->target = seat;
    SceneObject* side = MakeCamera(scene, "Trackside Camera", 45);
    {
        Vec3 pos;
        Quat rot;
        // The spot is 60 m past the line, 16 m to the left and 4 m up. Only the position is used;
        // the rotation is filled in because PoseOnRoute returns both.
        PoseOnRoute(*route, 60, -16, 4, pos, rot);
        side->transform.SetPosition(pos);
        auto* tc = side->AddComponent<RaceChaseCam>();
        tc->target = player->transform;
        tc->trackside = true;
    }
    SceneObject* finalCam = MakeCamera(scene, "Final Camera", 50);
    {
        auto* fc = finalCam->AddComponent<RaceChaseCam>();
        fc->target = player->transform;
        fc->distance = 12;
        fc->height = 5;
        fc->damping = 2;
    }
    for (SceneObject* cam : {chase, inCar, side, finalCam}) {
        cam->SetActive(false);
        roots.push_back(cam);
    }
    // The order is the one the camera button steps through, and the first entry is shown at the
    // hand-over from the dolly. The final camera stays out of the list, so the button cannot reach
    // it.
    ui->cameras = {chase, inCar, side};
    ui->finalCam = finalCam;

    // The opening dolly glides up behind the player's car.
    const nlohmann::json dolly = Field<nlohmann::json>(j, "dolly", nlohmann::json::object(), where);
    SceneObject* dollyCam = MakeCamera(scene, "Dolly Camera", 50);
    dollyCam->tag = "MainCamera";
    roots.push_back(dollyCam);
    {
        Vec3 pos;
        Quat rot;
        // By default the dolly starts 60 m behind the line, which is 54 m behind a player in slot
        // 0.
        PoseOnRoute(*route, Field<float>(dolly, "along", -60, where), Field<float>(dolly, "side", -14, where),
                    Field<float>(dolly, "height", 7, where), pos, rot);
        dollyCam->transform.SetPositionAndRotation(pos, rot);
        auto* d = dollyCam->AddComponent<StartingGridDollyCam>();
        d->target = player->transform;
        d->camManager = ui;
        d->speed = Field<float>(dolly, "speed", 8, where);
        d->targetOffSet = {0, 2.5f, -7};
    }

    // The start gantry over the line: a dark beam with three lamps in black housings, and under them
    // the signal strip that turns from red to green. Dark around the lamps, so each one reads when lit.
    const nlohmann::json gantry = Field<nlohmann::json>(j, "startGantry", nlohmann::json::object(), where);
    {
        Vec3 pos;
        Quat rot;
        PoseOnRoute(*route, Field<float>(gantry, "along", 2, where), 0,
                    Field<float>(gantry, "height", 7, where), pos, rot);
        SceneObject* g = scene.CreateObject("Start Gantry");
        roots.push_back(g);
        g->transform.SetPositionAndRotation(pos, rot);
        auto* beam = g->AddComponent<MeshRenderer>();
        beam->mesh = Mesh::Box({16, 2.4f, 0.4f});
        beam->SetMaterial(Material::Load("Race/Materials/LightOff"));
        SceneObject* strip = scene.CreateObject("Start Signal", g);
        // The gantry faces along the route, so negative z is the side the waiting cars see. The
        // beam's face is at -0.2 and the strip's at -0.35, which leaves the strip standing 0.15 m
        // proud. Its material is set by UiManager::Awake and changed at green.
        strip->transform.SetLocalPosition({0, -0.85f, -0.25f});
        auto* panel = strip->AddComponent<MeshRenderer>();
        panel->mesh = Mesh::Box({11, 0.4f, 0.2f});
        ui->rendStartLight = panel;
        ui->lightTextureR = Material::Load("Race/Materials/LightRed");
        ui->lightTextureG = Material::Load("Race/Materials/LightGreen");
        for (int k = 0; k < 3; ++k) {
            // The lamps sit at x = -3.2, 0 and 3.2, each 0.35 m in front of its housing's centre
            // so that it shows against the dark.
            const float x = -3.2f + 3.2f * k;
            SceneObject* housing = scene.CreateObject("Start Lamp Housing " + std::to_string(k), g);
            housing->transform.SetLocalPosition({x, 0.25f, -0.2f});
            auto* h = housing->AddComponent<MeshRenderer>();
            h->mesh = Mesh::Sphere(0.9f, 16);
            h->SetMaterial(Material::Load("Race/Materials/LightOff"));
            SceneObject* lamp = scene.CreateObject("Start Light " + std::to_string(k), g);
            lamp->transform.SetLocalPosition({x, 0.25f, -0.55f});
            auto* r = lamp->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Sphere(0.8f, 16);
            r->SetMaterial(Material::Load("Race/Materials/LightRed"));
            // The index is the lighting order: the light sequence shows lamp 0 at "3", lamp 1 at
            // "2" and lamp 2 at "1".
            ui->startLights[k] = lamp;
        }
    }

    // Scenery beside the route.
    for (const auto& s : Field<nlohmann::json>(j, "scenery", nlohmann::json::array(), where)) {
        Vec3 pos;
        Quat rot;
        PoseOnRoute(*route, Field<float>(s, "along", 0, where), Field<float>(s, "side", 0, where),
                    Field<float>(s, "height", 0, where), pos, rot);
        roots.push_back(Resources::Instantiate(Resources::Load(Field<std::string>(s, "template", "", where)),
                                               pos, rot, nullptr, &scene));
    }

    scene.deferActivation--;
    // If a caller still holds the count, nothing wakes here and the waking is left to that caller.
    // Otherwise the track wakes first and UiManager second, before the cars. The count is tested
    // again for each root, since waking one runs code that may change it.
    for (SceneObject* r : roots)
        if (scene.deferActivation == 0) scene.ActivatePending(r);
}

}  // namespace nl
