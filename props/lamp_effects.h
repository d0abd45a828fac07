#pragma once
// The car's lamp flares, whose glow fades with the camera's distance from the lamp pivot, and the
// exhaust puff spawner.
#include "engine/component.h"

namespace nl {

class LensFlare;
struct Template;

// Brightness of a flare authored at sb seen from distance d: sb - d² / 70, never below 0.
float FlareBrightness(float sb, float d);

// Keeps a head-light flare as bright as authored near the camera, times the car's flare strength.
class FrontLens : public Component {
public:
    static Transform*& pivot;  // head-light pivot of the current car: CarHub::headLensPivot
    LensFlare* lf = nullptr;
    float sb = 0;        // brightness as authored, taken on start
    float distance = 0;  // last measured camera distance
    void Start() override;
    void Update() override;
};

// The same for a rear-light flare, without the strength factor.
class RearLensFlare : public Component {
public:
    static Transform*& pivot;  // rear-light pivot of the current car: CarHub::rearLensPivot
    LensFlare* lf = nullptr;
    float sb = 0;
    float distance = 0;
    void Start() override;
    void Update() override;
};

// Spawns an exhaust puff under the car (the car content calls "SpawnParticle"); never in the garage.
class ExhaustParticleSpawner : public Component {
public:
    const Template* exhaustParticle = nullptr;
    void Awake() override;
    void SpawnParticle();
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
