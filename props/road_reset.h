#pragma once
// Keeps a car in its scene: puts it back on the road, standing on its wheels and facing along the road,
// when asked (the reset key, a button, a call) and by itself once it has fallen below the ground or has
// lain upside down for a few seconds. The scene says where its road is; the car's rigid body is found
// on the object or above it.
#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Rigidbody;

// Where a car goes back to: a point on the road and the direction along it.
struct RoadPose {
    Vec3 position;
    Vec3 forward{0, 0, 1};
};

class RoadReset : public Component {
public:
    // The road near a point, from the scene; false leaves the car where it is.
    std::function<bool(const Vec3& near, RoadPose& pose)> roadAt;
    // Told after every reset (the race puts its progress tracker on the new pose).
    std::function<void()> onReset;
    float groundY = 0;            // the lowest ground of the scene
    float fallDepth = 5;          // metres below groundY that count as fallen off
    float upsideDownSeconds = 3;  // lying on the roof or side this long resets
    float lift = 0.6f;            // height above the road the car is put at
    bool readKey = true;          // the reset key ("r", a controller's Back)
    int resets = 0;

    // Puts the car back now; false when the scene has no road for it.
    bool ResetToRoad();
    // What the automatic reset watches: fallen below the ground, or upside down for long enough.
    bool Fallen() const;
    float upsideDownTime() const { return upsideDownTime_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;

private:
    Rigidbody* body_ = nullptr;
    float upsideDownTime_ = 0;
};

}  // namespace nl
