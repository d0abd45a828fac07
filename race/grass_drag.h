#pragma once
// Leaving the track costs time: off the road and its kerbs, a race car's wheels are on grass, which
// holds it back (rolling resistance and a drag that grows with speed), so the infield is no short cut.
#include "engine/component.h"

namespace nl {

class CarEngine;
class TrackManager;

class GrassDrag : public Component {
public:
    float trackHalfWidth = 8.2f;  // road half width and kerb, metres from the route line
    float rolling = 1.5f;         // m/s² of rolling resistance on grass
    float drag = 0.006f;          // per metre: deceleration v² × drag, m/s²
    float searchBehind = 15, searchAhead = 40, searchStep = 2;  // route metres around the progress
    bool onGrass = false;
    float offset = 0;  // metres from the route line, last step

    // Distance from the route line near the car's progress.
    float DistanceFromRoute() const;
    void Awake() override;
    void FixedUpdate() override;

private:
    CarEngine* car_ = nullptr;
    TrackManager* tracker_ = nullptr;
};

}  // namespace nl
