#include "race/race_track.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "race/waypoint_manager.h"

namespace nl {

std::shared_ptr<Mesh> RouteRibbon(WaypointManager& route, float from, float to, float step, float left,
                                  float right, float y) {
    auto mesh = std::make_shared<Mesh>();
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
    for (int k = 0; k <= n; ++k) {
        const float s = from + (to - from) * k / n;
        RoutePoint p = route.GetRoutePoint(s);
        Vec3 side = Vec3::Cross(Vec3::Up(), p.direction).Normalized();
        Vec3 base{p.position.x, y, p.position.z};
        mesh->vertices.push_back(base + side * left);
        mesh->vertices.push_back(base + side * right);
        mesh->uvs.push_back({0, s / 10.0f});
        mesh->uvs.push_back({1, s / 10.0f});
        if (k == 0) continue;
        const unsigned a = 2 * (k - 1), b = a + 1, c = a + 2, d = a + 3;
        // Counter-clockwise seen from above.
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    mesh->RecalculateNormals();
    return mesh;
}

void RaceTrack::Configure(const ComponentData& d) {
    // Sizes bound what the builder makes: cross-sections are the route's length over sampleStep.
    d.Read("roadWidth", roadWidth, 0.5f, 1000.0f);
    d.Read("sampleStep", sampleStep, 0.5f, 100.0f);
    d.Read("kerbWidth", kerbWidth, 0.0f, 100.0f);
    d.Read("kerbCurvature", kerbCurvature, 0.0f, 10.0f);
    d.Read("kerbLength", kerbLength, 1.0f, 1000.0f);
    d.Read("groundMargin", groundMargin, 0.0f, 100000.0f);
    d.Read("roadMaterial", roadMaterial);
    d.Read("kerbRedMaterial", kerbRedMaterial);
    d.Read("kerbWhiteMaterial", kerbWhiteMaterial);
    d.Read("lineMaterial", lineMaterial);
    d.Read("groundMaterial", groundMaterial);
    d.Read("wallMaterial", wallMaterial);
    where_ = d.where();
}

void RaceTrack::Build() {
    if (built_) return;
    WaypointManager* route = gameObject->GetComponent<WaypointManager>();
    if (!route) route = scene().FindComponent<WaypointManager>(true);
    if (!route) return;
    if (!route->CanSample()) route->CachePositionsAndDistances();
    if (!route->CanSample()) return;
    built_ = true;
    route->GetRoutePosition(0);
    const float length = route->Length, half = roadWidth * 0.5f;
    if (!(length <= kMaxRouteLength))
        throw ContentError(where_ + ": the route is " + std::to_string(length) + " m long; a track may be at most " +
                           std::to_string(static_cast<int>(kMaxRouteLength)) + " m");
    // The new objects wake once they are complete (the ground's size is known before physics sees it).
    // They wake at the end, not in a destructor: waking runs other components' Awake, which may throw.
    Scene& sc = scene();
    sc.deferActivation++;
    struct Deferred {
        Scene& s;
        bool woken = false;
        ~Deferred() {
            if (!woken) --s.deferActivation;  // an error on the way: the count is given back
        }
    } deferred{sc};

    auto addRenderer = [&](const char* name, std::shared_ptr<Mesh> mesh, const std::string& material) {
        SceneObject* o = scene().CreateObject(name, gameObject);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetMaterial(Material::Load(material));
        r->castShadows = false;
        return o;
    };
    roadMesh = RouteRibbon(*route, 0, length, sampleStep, -half, half, 0.02f);
    addRenderer("Road", roadMesh, roadMaterial);
    addRenderer("Start Line", RouteRibbon(*route, -1, 1, 1, -half, half, 0.03f), lineMaterial);

    // Kerbs on both edges wherever the route bends hard, in alternating blocks.
    auto red = std::make_shared<Mesh>(), white = std::make_shared<Mesh>();
    kerbBlocks = 0;
    for (float s = 0; s + kerbLength <= length; s += kerbLength) {
        const Vec3 a = route->GetRoutePoint(s - 4).direction,
                   b = route->GetRoutePoint(s + kerbLength + 4).direction;
        const float curvature = Vec3::Angle(a, b) * kDeg2Rad / (kerbLength + 8);
        if (curvature < kerbCurvature) continue;
        Mesh& m = (kerbBlocks++ % 2) ? *white : *red;
        m.Append(*RouteRibbon(*route, s, s + kerbLength, kerbLength, -half - kerbWidth, -half, 0.04f));
        m.Append(*RouteRibbon(*route, s, s + kerbLength, kerbLength, half, half + kerbWidth, 0.04f));
    }
    kerbMesh = red;
    if (!red->vertices.empty()) addRenderer("Kerbs Red", red, kerbRedMaterial);
    if (!white->vertices.empty()) addRenderer("Kerbs White", white, kerbWhiteMaterial);

    // One flat ground under everything: cheap for the wheels' rays, and the road lies on it.
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const Vec3& p : route->nodes) {
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    lo -= Vec3{groundMargin, 0, groundMargin};
    hi += Vec3{groundMargin, 0, groundMargin};
    // Two triangles: the wheels' rays meet a triangle mesh analytically, far cheaper than a box.
    SceneObject* ground = scene().CreateObject("Ground", gameObject);
    auto* floor = ground->AddComponent<MeshCollider>();
    floor->vertices = {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}};
    floor->indices = {0, 2, 1, 0, 3, 2};
    SceneObject* grass = addRenderer("Grass", Mesh::Plane(hi.x - lo.x, hi.z - lo.z, 8), groundMaterial);
    grass->transform.SetPosition({(lo.x + hi.x) * 0.5f, 0, (lo.z + hi.z) * 0.5f});

    // Walls along the grass's edges: the ground ends where it is seen to end, and no car leaves it.
    // They reach well outwards and down into the ground, so that a car at full speed (a metre a
    // physics step) is pushed back out of one, never through it or under it.
    const Vec3 mid{(lo.x + hi.x) * 0.5f, 0, (lo.z + hi.z) * 0.5f};
    const float sx = hi.x - lo.x, sz = hi.z - lo.z, t = 8, h = t * 0.5f, y = -1, tall = 6;
    const struct {
        const char* name;
        Vec3 centre, size;
    } walls[] = {{"Wall North", {mid.x, y, hi.z + h}, {sx + 2 * t, tall, t}},
                 {"Wall South", {mid.x, y, lo.z - h}, {sx + 2 * t, tall, t}},
                 {"Wall East", {hi.x + h, y, mid.z}, {t, tall, sz}},
                 {"Wall West", {lo.x - h, y, mid.z}, {t, tall, sz}}};
    for (const auto& w : walls) {
        SceneObject* o = scene().CreateObject(w.name, gameObject);
        o->transform.SetPosition(w.centre);
        o->AddComponent<BoxCollider>()->size = w.size;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box(w.size);
        r->SetMaterial(Material::Load(wallMaterial));
    }
    deferred.woken = true;
    if (--sc.deferActivation == 0) sc.ActivatePending(gameObject);
}

}  // namespace nl
