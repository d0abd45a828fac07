#pragma once
// Road traffic round the player: simple cars that drive the lanes of the map's road graph (right-hand
// traffic) at the road's speed, keep their distance, give way at junctions and appear ahead and vanish
// far behind, out of sight. They are kinematic bodies moved along the lanes; one the player hits
// becomes a real rigid body of a car's mass: the hit is shared between the two as their masses share
// it, then the car rolls on its tyres (free along itself, gripping sideways), spins when struck off
// centre and brakes to rest, and is put back on a lane once it is out of sight. Spawned under the
// player's car in traffic mode; its cars live in a parent of their own.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;
class Rigidbody;
class WorldMap;

class TrafficSpawner : public Component {
public:
    int carCount = 30;
    float spawnRadius = 320, despawnRadius = 380, hiddenSpawnDistance = 120;
    std::string area = "City";
    float followGap = 14;      // metres to the car ahead
    float junctionRadius = 14;  // a junction is held by one car at a time
    float mass = 1300;            // kg, a family car's
    float hitBounce = 0.25f;      // share of the closing speed a hit between two cars gives back
    float sideGrip = 7;           // m/s², the most the tyres of a struck car hold against sliding sideways
    float rollingBrake = 2.5f;    // m/s², how a struck car slows along itself to rest

    struct Car {
        SceneObject* object = nullptr;
        Rigidbody* body = nullptr;
        int road = 0;
        bool forward = true;  // from the road's a to b
        float s = 0;           // metres along the lane
        float speed = 0, cruise = 10;  // m/s
        bool crashed = false;
        float crashedFor = 0;
        int heldJunction = -1;
    };
    std::vector<Car> cars;
    SceneObject* carsParent = nullptr;
    int crashes = 0;

    void SetCarsShown(bool shown);
    int ActiveCount() const;
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;

    // Pose of a lane point: position on the right-hand lane and heading.
    static void LanePose(const WorldMap& map, int road, bool forward, float s, Vec3& position, Quat& rotation);
    // Called by a traffic car's collision relay when something hit it.
    void Hit(int index, const Collision& c);

private:
    std::vector<int> junctionHolder_;
    std::vector<int> lanes_;  // roads that carry traffic in the spawner's area
    unsigned seed_ = 12345;
    float Random01();
    void Place(Car& car, const Vec3& around, bool anywhere);
    void Drive(Car& car, int index, float dt);
    void Roll(Car& car, float dt);
    SceneObject* MakeCar(int index);
};

}  // namespace nl
