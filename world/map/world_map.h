#pragma once
// The free-roam map as data ("Freeroam/Map", written by world/tools/make_freeroam_content.py): the road
// graph, ground, buildings and props, lamps, ramps, trees, the countryside's height map and the tour
// route. Loaded once per process and shared by the area builders, the traffic, the car reset and the
// autopilot. Coordinates: x east, z north, y up, metres.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

struct MapRoad {
    int a = 0, b = 0;  // node indices
    float width = 10;
    std::string area, surface;
    float speed = 50;  // km/h, what traffic drives
    bool traffic = true;
    // From the centre line to the middle of the right-hand lane (right-hand traffic, two lanes).
    float LaneOffset() const { return width / 4; }
};

struct MapRect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

struct MapGround {
    MapRect rect;
    std::string area, kind;  // "sidewalk", "concrete", "grass", "apron", "water"
};

struct MapBox {
    std::string area, kind;  // "building", "container", "crane", "warehouse", "hangar", ...
    Vec3 centre, size;
    Color color = Color::White();
    bool solid = true;
    float colliderHeight = 0;  // > 0: the collider reaches this high from the box's bottom (a stack)
};

struct MapRamp {
    std::string area;
    Vec3 position;  // the foot of the slope, centre
    float yaw = 0;  // degrees; 0 rises towards +z
    float length = 18, width = 8, height = 2.5f;
};

struct MapLamp {
    std::string area;
    Vec2 position;  // x, z
    float yaw = 0;
};

struct MapTree {
    Vec3 position;
    float height = 8;
};

struct MapTerrain {
    MapRect rect;
    int resolution = 2;
    float height = 1;
    std::vector<float> heights;  // resolution^2, rows along z, 0..1
    // Height at a world point inside the rect (on the collider's triangles), 0 outside.
    float HeightAt(float x, float z) const;
};

// A point on a road nearest to some place: where the car is put back, facing along the road.
struct RoadPoint {
    Vec3 position;
    Vec3 direction;  // along the road, unit, horizontal
    int road = -1;
    float distance = 0;  // from the asked place, horizontal
};

class WorldMap {
public:
    MapRect bounds;
    Vec3 spawnPosition;
    float spawnYaw = 0;
    std::map<std::string, MapRect> areas;
    std::vector<Vec2> nodes;
    std::vector<MapRoad> roads;
    std::vector<MapGround> ground;
    std::vector<MapRect> water;
    std::vector<MapBox> boxes;
    std::vector<MapRamp> ramps;
    std::vector<MapLamp> lamps;
    std::vector<MapTree> trees;
    MapTerrain terrain;
    std::vector<Vec2> route;

    // The shared map of "Freeroam/Map" (loaded on first use); throws ContentError naming the file and
    // the field when it is broken.
    static const WorldMap& Get();
    // Parses map data; where names it in errors.
    static WorldMap Parse(const std::string& jsonText, const std::string& where);

    Vec3 NodePosition(int i) const;
    // Height of the ground (terrain or flat) at x, z.
    float GroundHeight(float x, float z) const;
    // The area whose rect holds x, z ("City", "Port", "Offroad", "Airport"), or "" between them.
    std::string AreaAt(float x, float z) const;
    // Nearest point on any road (of the given surface when one is named).
    RoadPoint NearestRoad(const Vec3& p) const;
    // Roads meeting at a node.
    const std::vector<int>& RoadsAt(int node) const { return nodeRoads[node]; }
    std::vector<std::vector<int>> nodeRoads;  // filled by Parse
};

}  // namespace nl
