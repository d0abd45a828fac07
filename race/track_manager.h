#pragma once
// Follows one race car's progress along the route, keeps its look-ahead target in front of it and
// derives its lap from the progress.
#include <string>

#include "engine/component.h"
#include "race/waypoint_manager.h"

namespace nl {

class TrackManager : public Component {
public:
    static constexpr float kLapLength = 1860;  // metres of progress per lap

    WaypointManager* waypointManager = nullptr;
    Transform* target = nullptr;
    float lato = 5;     // target offset, metres
    float latf = 0.1f;  // extra target distance per metre-per-second of speed
    float laso = 10;    // speed-point offset
    float lasf = 0.2f;  // speed-point factor
    RoutePoint targetPoint, speedPoint, progressPoint;
    float progressDistance = 0;  // never decreases
    float speed = 0;             // smoothed, m/s
    Vec3 lastPosition;
    int startPosition = 0;  // race position, written by the race screen
    std::string cName;

    int CurrentLap() const { return static_cast<int>(progressDistance / kLapLength) + 1; }

    void Start() override;
    void Update() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
