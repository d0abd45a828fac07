#pragma once
// The opponents' driver (and the autopilot's): steers for its TrackManager's look-ahead target, keeps
// to a speed profile of the corners ahead scaled by its pace, steps aside for a car close in front,
// and puts the car back on the route when it is stuck or lost.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class CarEngine;
class TrackManager;

class RaceDriver : public Component {
public:
    float pace = 0.9f;        // share of the grip-limited corner speed the driver dares
    float grip = 1.1f;        // lateral grip the profile assumes, in g
    float brakeDecel = 7;     // m/s² the profile plans to brake with
    float topSpeed = 70;      // m/s the profile never exceeds
    float steerGain = 1.6f;   // steering input per unit of target angle over the steering limit
    float laneOffset = 0;     // metres right of the route line the driver keeps to
    float stuckSeconds = 3;   // below 1.5 m/s this long (racing) puts the car back on the route
    float lostDistance = 30;  // this far off the route does too
    float profileStep = 5;    // metres between speed-profile samples

    CarEngine* car = nullptr;
    TrackManager* tracker = nullptr;
    std::vector<float> profile;      // safe speed (m/s) per profileStep along the route
    std::vector<CarEngine*> rivals;  // the other cars, taken on start
    int resets = 0;

    // Safe speed (m/s) at a route distance, from the profile.
    float ProfileSpeed(float dist) const;
    void BuildProfile();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;

private:
    void PutBackOnRoute();
    float stuckTime_ = 0;
    float upsideDownTime_ = 0;
    float lastRouteLength_ = 0;
};

}  // namespace nl
