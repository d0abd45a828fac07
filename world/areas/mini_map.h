#pragma once
// The minimap (the GpsCam of the HUD): looks down on the car from above, north up, showing the roads
// round it, each challenge starter's cursorForMiniMap (world/areas/map_cursors.h) and the running
// challenge's course (world/areas/mini_map_course.h). It draws the
// map picture windowed on the car (a second 3-D view would double the frame's cost on a phone).
// WorldMapPanel: the pause screen's whole-map view with the car and each starter's cursorForMap.
#include "engine/component.h"
#include "engine/math.h"
#include "world/areas/mini_map_course.h"

namespace nl {

class SceneObject;

class MiniMap : public Component {
public:
    float viewMetres = 600;  // the span shown
    Vec2 uvCentre;           // where the car is on the map picture, 0..1
    void LateUpdate() override;
    void Configure(const ComponentData& d) override;
    // Map picture coordinates (0..1, north up) of a world point.
    static Vec2 MapUv(const Vec3& world);

private:
    MiniMapCourse course_;  // under "Course"
};

class WorldMapPanel : public Component {
public:
    void LateUpdate() override;
};

}  // namespace nl
