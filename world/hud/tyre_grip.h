#pragma once
// The drift or grip tyres on the player's car: the hub's drift mode puts the slippery curves on both
// wheels, grip puts back each wheel's stock friction (taken the first time it is changed).
#include <map>

#include "engine/physics/wheel_collider.h"

namespace nl {

struct WorldState;

class TyreGrip {
public:
    explicit TyreGrip(WorldState& world) : world_(world) {}

    // The tyres as TheManager::driftMode says now.
    void ApplyTyreMode();

private:
    WorldState& world_;
    struct Stock {
        WheelFrictionCurve forward, sideways;
        float forceApp = 0;
    };
    std::map<WheelCollider*, Stock> stock_;
};

}  // namespace nl
