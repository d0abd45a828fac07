#include "world/arena_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "car/car_collision.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/distance_flare_fade.h"

namespace nl {

void ArenaManager::Configure(const ComponentData& d) {
    // The two object links are replaced only when the data names them, so links already set from
    // code are kept.
    if (d.Has("carPosition")) carPosition = d.Object("carPosition");
    if (d.Has("hud")) hud = d.Object("hud");
    d.Read("readInput", readInput);
    d.Read("exhaustIdleRate", exhaustIdleRate);
    d.Read("exhaustFullRate", exhaustFullRate);
}

void ArenaManager::Awake() {
    scene().controller = this;
    RegisterOperation("TogglePause", [this](const std::string&) { TogglePause(); });
    Time::timeScale = 1;
    AudioListener::SetPause(false);
    TheManager::menu = false;
    // Until the garage runs first, a fresh profile gets its starting car here.
    EnsureStartingCar();
    // The world's sound setting; a stored value out of range is held to it rather than trusted.
    const float volume = Prefs::GetFloat("AudioVolume");
    AudioListener::SetVolume(std::isfinite(volume) ? mathf::Clamp01(volume) : 1.0f);
    if (carPosition) TheManager::CreateCarForGamePlay(&carPosition->transform);
    if (SceneObject* car = TheManager::carObject) {
        TheManager::EnableCarSounds(true);
        // Night: the head lamps glow along with the head light itself.
        if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(true);
        if (SceneObject* pipe = car->FindChild("Exhaust")) exhaust = pipe->GetComponent<ParticleSystem>();
    }
    if (hud) {
        auto label = [this](const char* path) {
            SceneObject* o = hud->FindChild(path);
            return o ? o->GetComponent<UiLabel>() : nullptr;
        };
        speedLabel = label("Speedometer/Speed");
        unitLabel = label("Speedometer/Unit");
        gearLabel = label("Speedometer/Gear");
        cameraLabel = label("Help/Camera");
    }
    UpdateHud();
}

void ArenaManager::Update() {
    VehicleController* c = TheManager::carController;
    if (!readInput || !c) return;
    if (Input::GetKeyDown(kPauseKey)) TogglePause();
    if (paused) return;
    if (Input::GetKeyDown(kCameraKey)) CycleCamera();
    const float v = Input::GetAxis("Vertical");
    c->gasInput = std::max(v, 0.0f);
    c->brakeInput = std::max(-v, 0.0f);
    c->steerInput = mathf::Clamp(Input::GetAxis("Horizontal"), -1, 1);
    c->handbrakeInput = mathf::Clamp01(Input::GetAxis("Jump"));
    c->boostInput = Input::GetKey("n") || Input::GetKey(kNosKey) ? 1.51f : 1.0f;
}

void ArenaManager::TogglePause() {
    paused = !paused;
    Time::timeScale = paused ? 0.0f : 1.0f;
    AudioListener::SetPause(paused);
    UpdateHud();
}

void ArenaManager::LateUpdate() {
    UpdateExhaust();
    UpdateHud();
}

void ArenaManager::ReportTelemetry(Telemetry& row) {
    VehicleController* c = TheManager::carController;
    if (!c || !TheManager::carObject) return;
    const Vec3 p = TheManager::carObject->transform.position();
    row.Add("x", p.x);
    row.Add("y", p.y);
    row.Add("z", p.z);
    row.Add("speed_kmh", c->speed, 2);
    row.Add("gear", c->direction == -1 ? -1 : c->currentGear);
    row.Add("rpm", c->engineRPM, 0);
}

namespace arena {

namespace {
std::shared_ptr<Material> Paint(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->SetColor(c);
    m->SetFloat("_Glossiness", 0.2f);
    return m;
}

// A static box: the collider whole, its look in tiles (the collider's children) so that each tile's
// draw takes only the lamps that reach it and tiles out of view are culled. xCuts and zCuts split
// the box's local x and z (from -size/2 to size/2, or a part of that: the rest is not drawn);
// faces between tiles are left out.
SceneObject* TiledBox(Scene& s, const char* name, Vec3 centre, Vec3 size,
                      const std::shared_ptr<Material>& look, const std::vector<std::vector<float>>& xCuts,
                      const std::vector<std::vector<float>>& zCuts, const char* surface = "Tarmac") {
    SceneObject* o = s.CreateObject(name);
    o->transform.SetPosition(centre);
    auto* col = o->AddComponent<BoxCollider>();
    col->size = size;
    col->material = PhysicsMaterials::Find(surface);
    const Vec3 h = size * 0.5f;
    auto outer = [](float v, float edge) { return std::fabs(v - edge) < 1e-3f; };
    for (size_t part = 0; part < xCuts.size() && part < zCuts.size(); ++part) {
        const auto &xs = xCuts[part], &zs = zCuts[part];
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            for (size_t k = 0; k + 1 < zs.size(); ++k) {
                const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[k], z1 = zs[k + 1];
                // Faces in Mesh::Box order: +x, -x, +y, -y, +z, -z.
                const bool keep[6] = {outer(x1, h.x), outer(x0, -h.x), true,
                                      true,           outer(z1, h.z),  outer(z0, -h.z)};
                auto mesh = Mesh::Box({x1 - x0, size.y, z1 - z0});
                std::vector<unsigned> kept;
                for (int f = 0; f < 6; ++f)
                    if (keep[f])
                        kept.insert(kept.end(), mesh->indices.begin() + f * 6,
                                    mesh->indices.begin() + f * 6 + 6);
                mesh->indices = std::move(kept);
                // Corners on the cuts themselves, every tile at the box's own transform: neighbours
                // share their edges bit for bit, so no crack shows between them.
                for (Vec3& v : mesh->vertices) v = {v.x > 0 ? x1 : x0, v.y, v.z > 0 ? z1 : z0};
                mesh->name = std::string(name) + "Tile";
                mesh->version++;
                SceneObject* tile = s.CreateObject(mesh->name, o);
                auto* r = tile->AddComponent<MeshRenderer>();
                r->mesh = mesh;
                r->SetMaterial(look);
            }
    }
    return o;
}

// Cuts from a to b every step (the last piece takes what is left).
std::vector<float> Cuts(float a, float b, float step) {
    std::vector<float> c;
    for (float v = a; v < b - step * 0.5f; v += step) c.push_back(v);
    c.push_back(b);
    return c;
}

SceneObject* Box(Scene& s, const char* name, Vec3 centre, Vec3 size, const std::shared_ptr<Material>& look,
                 float tile = 0) {
    const float step = tile > 0 ? tile : std::max(size.x, size.z);
    return TiledBox(s, name, centre, size, look, {Cuts(-size.x / 2, size.x / 2, std::min(step, size.x))},
                    {Cuts(-size.z / 2, size.z / 2, std::min(step, size.z))});
}
// A flat-shaded mesh of the collider's triangles, so the ramp looks like the slope the car meets.
std::shared_ptr<Mesh> Wedge(const std::vector<Vec3>& v, const std::vector<unsigned>& tris) {
    auto m = std::make_shared<Mesh>();
    m->name = "ArenaRamp";
    for (unsigned i : tris) {
        m->vertices.push_back(v[i]);
        m->uvs.push_back({v[i].x, v[i].z});
        m->indices.push_back(static_cast<unsigned>(m->indices.size()));
    }
    m->RecalculateNormals();
    return m;
}
}  // namespace

SceneObject* BuildGround(Scene& s) {
    auto tarmac = Paint("ArenaTarmac", {0.12f, 0.12f, 0.13f, 1});
    auto wall = Paint("ArenaWall", {0.55f, 0.5f, 0.45f, 1});
    auto ramp = Paint("ArenaRamp", {0.7f, 0.55f, 0.1f, 1});
    const float length = kStraightEnd - kStraightStart;
    {
        // The straight's look starts at the pad's edge (the pad covers the rest). Where the lamps stand it
        // is in 25 m tiles and three strips, the lamp rows' pools falling on the outer ones and only the
        // narrow middle taking both; beyond them, long tiles the whole width, for culling alone.
        const float mid = (kStraightStart + kStraightEnd) / 2, half = kStraightWidth / 2;
        const float padEdge = kPadZ - mid, litEnd = kLampsUntil - mid, end = kStraightEnd - mid;
        TiledBox(s, "Straight", {0, -0.5f, mid}, {kStraightWidth, 1, length}, tarmac,
                 {{-half, -3, 3, half}, {-half, half}}, {Cuts(padEdge, litEnd, 25), Cuts(litEnd, end, 200)});
        // The pad around the start, where the walls, the ramp and the terrain patch are.
        Box(s, "Pad", {0, -0.5f, 0}, {240, 1, 2 * kPadZ}, tarmac, 20);
        Box(s, "WallEast", {120.5f, 1.5f, 0}, {1, 3, 2 * kPadZ}, wall, 40);
        Box(s, "WallSouth", {0, 1.5f, -100.5f}, {240, 3, 1}, wall, 40);
        Box(s, "CrashWall", {-60, 1.5f, 60}, {30, 3, 1}, wall);
        const float wallLength = kStraightEnd - kPadZ, wallMid = (kPadZ + kStraightEnd) / 2;
        for (float side : {-1.0f, 1.0f})
            TiledBox(s, side < 0 ? "StraightWallWest" : "StraightWallEast",
                     {side * (half + 0.5f), 1, wallMid}, {1, 2, wallLength}, wall,
                     {{-0.5f, 0.5f}, {-0.5f, 0.5f}},
                     {Cuts(-wallLength / 2, kLampsUntil - wallMid, 25),
                      Cuts(kLampsUntil - wallMid, wallLength / 2, 200)});
    }

    // A wedge ramp, 20 m long, rising to 2.5 m, facing +z.
    {
        SceneObject* o = s.CreateObject("Ramp");
        o->transform.SetPosition({60, 0, 20});
        auto* col = o->AddComponent<MeshCollider>();
        const float w = 4, len = 20, h = 2.5f;
        col->vertices = {{-w, 0, 0}, {w, 0, 0}, {-w, h, len}, {w, h, len}, {-w, 0, len}, {w, 0, len}};
        col->indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 0, 4, 2, 1, 3, 5};
        col->material = PhysicsMaterials::Find("Tarmac");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Wedge(col->vertices, col->indices);
        r->SetMaterial(ramp);
    }

    // The off-road patch west of the pad: gentle bumps that meet the tarmac at its edges.
    {
        SceneObject* o = s.CreateObject("Terrain");
        o->transform.SetPosition({kTerrainX, 0, kTerrainZ});
        auto* t = o->AddComponent<TerrainCollider>();
        const int n = 33;
        t->resolution = n;
        t->size = {kTerrainSize, 2, kTerrainSize};
        t->heights.assign(n * n, 0);
        t->layers = 2;
        t->layerWeights.assign(2, std::vector<float>(n * n, 0));
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (n - 1);
                const float edge = std::min({u, 1 - u, v, 1 - v});
                t->heights[z * n + x] =
                    mathf::Clamp01(edge * 4) * 0.04f * (1 + std::sin(u * 19) * std::cos(v * 17));
                const bool sand = u < 0.5f;
                t->layerWeights[0][z * n + x] = sand ? 1.0f : 0.0f;
                t->layerWeights[1][z * n + x] = sand ? 0.0f : 1.0f;
            }
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Plane(kTerrainSize, kTerrainSize, 8);
        r->SetMaterial(Paint("ArenaSand", {0.76f, 0.62f, 0.38f, 1}));
    }

    SceneObject* sun = s.CreateObject("Moon");
    sun->transform.SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.6f;

    SceneObject* start = s.CreateObject("CarStart");
    start->transform.SetPosition({0, 0.6f, 0});
    return start;
}

}  // namespace arena

void RegisterArena() {
    ComponentRegistry::Register<ArenaManager>("ArenaManager");
    ComponentRegistry::Register<DistanceFlareFade>("DistanceFlareFade");
    SceneManager::RegisterBuilder("Arena", [](Scene& s) {
        SceneObject* start = arena::BuildGround(s);
        SceneObject* hud = arena::BuildScenery(s);
        SceneObject* root = s.CreateObject("ArenaManager");
        // The manager builds the car when it wakes, so its spawn point is set first.
        s.deferActivation++;
        auto* m = root->AddComponent<ArenaManager>();
        m->carPosition = start;
        m->hud = hud;
        s.deferActivation--;
        s.ActivatePending(root);
    });
}

}  // namespace nl
