#pragma once
// Builds one area of the free-roam map from the map data under its own object: the ground, roads and
// markings, buildings with their night windows, props, lamps (their lights tagged "no", the night
// objects), ramps, trees and the countryside's height map, with the colliders. Geometry is merged per
// material into chunks of the map (a few hundred big meshes for the whole world, not thousands of
// objects), so the camera's view and far plane cull it cheaply and each chunk takes only the lamps near it.
#include <string>

#include "engine/component.h"

namespace nl {

class Scene;
class SceneObject;
class WorldMap;

class WorldAreaBuilder : public Component {
public:
    std::string area;  // "City", "Port", "Offroad", "Airport" or a connection ("PortCity", ...)
    bool built = false;

    void Awake() override;
    void Configure(const ComponentData& d) override;

    // Builds area's content of map under parent (also used by tools and tests without a component).
    static void Build(const WorldMap& map, const std::string& area, SceneObject* parent);
    // The map's outer walls and the water floor, which belong to no area and never hide.
    static void BuildEdges(const WorldMap& map, SceneObject* parent);
};

}  // namespace nl
