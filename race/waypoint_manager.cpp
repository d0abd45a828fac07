/*
 * Turns an ordered ring of waypoints into a closed route that can be sampled at any distance.
 * Configuring creates one child object per point, and waking caches their positions and running
 * distances, which sampling then searches. The cache is a copy, so waypoints moved later count
 * only after caching again. Sampling stores its segment, neighbours and blend factor in member
 * fields, so each sample overwrites the one before.
 */
#include "race/waypoint_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

void WaypointManager::Awake() {
    listWaypointNodes.track = this;
    numNodes = static_cast<int>(listWaypointNodes.waypoints.size());
    if (numNodes > 1) CachePositionsAndDistances();
}

void WaypointManager::Configure(const ComponentData& d) {
    d.Read("smoothNodes", smoothNodes);
    d.Read("editorVisualisationSubsteps", editorVisualisationSubsteps, 0.0f, 1000.0f);
    if (!d.Has("waypoints")) return;
    std::vector<Vec3> points;
    d.Read("waypoints", points);
    if (points.size() > kMaxWaypoints)
        d.Fail("waypoints", "a list of at most " + std::to_string(kMaxWaypoints) + " points");
    for (const Vec3& p : points)
        if (std::fabs(p.x) > kMaxCoordinate || std::fabs(p.y) > kMaxCoordinate ||
            std::fabs(p.z) > kMaxCoordinate)
            d.Fail("waypoints",
                   "points within " + std::to_string(static_cast<int>(kMaxCoordinate)) + " m of the origin");
    listWaypointNodes.waypoints.clear();
    for (size_t k = 0; k < points.size(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Waypoint %03zu", k);
        SceneObject* w = scene().CreateObject(name, gameObject);
        w->transform.SetLocalPosition(points[k]);
        listWaypointNodes.waypoints.push_back(&w->transform);
    }
}

void WaypointManager::CachePositionsAndDistances() {
    const auto& wp = listWaypointNodes.waypoints;
    const int n = static_cast<int>(wp.size());
    numNodes = n;
    if (n < 2) {
        // Nothing to sample (CanSample is false); the modulo below needs at least one waypoint.
        nodes.clear();
        distances.clear();
        Length = 0;
        return;
    }
    // One entry more than there are waypoints: the last node repeats the first, and its distance
    // is the full lap. A square with 10 m sides gives distances 0, 10, 20, 30, 40, so Length is
    // 40.
    nodes.assign(n + 1, Vec3{});
    distances.assign(n + 1, 0.0f);
    float s = 0;
    for (int k = 0; k <= n; ++k) {
        Transform* a = wp[k % n];
        Transform* b = wp[(k + 1) % n];
        if (!a || !b) continue;
        nodes[k] = a->position();
        distances[k] = s;
        s += Vec3::Distance(a->position(), b->position());
    }
    Length = distances[n];
}

// At t = 0 this gives exactly p1 and at t = 1 exactly p2; p0 and p3 only bend the curve between
// them.
Vec3 WaypointManager::CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 WaypointManager::GetRoutePosition(float dist) {
    if (!CanSample())
        throw std::logic_error("route \"" + (gameObject ? gameObject->name : std::string("?")) +
                               "\" has fewer than two waypoints and cannot be sampled");
    if (Length == 0) Length = distances.back();
    // With every waypoint on one spot there is no lap to wrap the distance into.
    if (Length <= 0) return nodes[0];
    const float d = mathf::Repeat(dist, Length);
    // The first waypoint at or past d ends its segment (numNodes past the last one). The distances
    // only grow along the route, so a binary search finds it; lower_bound keeps a point exactly on a
    // waypoint at the end of the segment before it.
    const int k = static_cast<int>(std::lower_bound(distances.begin(), distances.begin() + numNodes, d) -
                                   distances.begin());
    // On that square, d = 35 finds k = 4, so p1n = 3 and i = (35 - 30) / 10 = 0.5. At d = 0, k is
    // 0 and p1n wraps to 3; the span is -30 and i = -30 / -30 = 1, which lands on node 0.
    p1n = (k - 1 + numNodes) % numNodes;
    p2n = k;
    const float span = distances[k] - distances[p1n];
    i = span != 0 ? mathf::Clamp01((d - distances[p1n]) / span) : 0.0f;
    if (smoothNodes) {
        p0n = (k - 2 + numNodes) % numNodes;
        p3n = (k + 1) % numNodes;
        // On the closing segment k equals numNodes, so it wraps to node 0 here.
        p2n = k % numNodes;
        P0 = nodes[p0n];
        P1 = nodes[p1n];
        P2 = nodes[p2n];
        P3 = nodes[p3n];
        return CatmullRom(P0, P1, P2, P3, i);
    }
    return Vec3::LerpUnclamped(nodes[p1n], nodes[k], i);
}

RoutePoint WaypointManager::GetRoutePoint(float dist) {
    RoutePoint r;
    r.position = GetRoutePosition(dist);
    // The direction is a chord to a point 0.1 m on, which wraps past the lap's end. Afterwards the
    // member fields describe this second sample, not the returned position.
    Vec3 ahead = GetRoutePosition(dist + 0.1f);
    Vec3 delta = ahead - r.position;
    r.direction = delta.Magnitude() < 0.00001f ? Vec3{} : delta / delta.Magnitude();
    return r;
}

}  // namespace nl
