#pragma once
// The closed race route through ordered waypoints, sampled at any distance along it with straight
// segments or a uniform Catmull-Rom spline. Distances are measured along the straight segments.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class WaypointManager;

struct WaypointNodes {
    WaypointManager* track = nullptr;
    std::vector<Transform*> waypoints;  // driving order
};

struct RoutePoint {
    Vec3 position;
    Vec3 direction;
};

class WaypointManager : public Component {
public:
    static constexpr std::size_t kMaxWaypoints = 10000;
    static constexpr float kMaxCoordinate = 100000;  // metres from the origin

    WaypointNodes listWaypointNodes;
    bool smoothNodes = true;
    float editorVisualisationSubsteps = 100;
    float Length = 0;
    int numNodes = 0;
    std::vector<Vec3> nodes;
    std::vector<float> distances;
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float i = 0;
    Vec3 P0, P1, P2, P3;

    const std::vector<Transform*>& Waypoints() const { return listWaypointNodes.waypoints; }
    // False for a route of fewer than two waypoints, which cannot be sampled.
    bool CanSample() const { return numNodes > 1 && !distances.empty(); }
    RoutePoint GetRoutePoint(float dist);
    // Throws std::logic_error when the route cannot be sampled.
    Vec3 GetRoutePosition(float dist);
    static Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);

    // Reads the waypoints from the objects' positions (again, after they moved).
    void CachePositionsAndDistances();

    void Awake() override;
    // {"smoothNodes": true, "waypoints": [[x, y, z], ...]}: one child object per waypoint.
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
