#pragma once
// Road traffic round the player: simple cars that drive the lanes of the map's road graph (right-hand
// traffic) at the road's speed, keep their distance, give way at junctions and appear ahead and vanish
// far behind, out of sight. They are kinematic bodies moved along the lanes; one the player hits
// becomes a real rigid body (pushed, spun; the crash reported), and is put back on a lane once it is
// out of sight. Spawned under the player's car in traffic mode; its cars live in a parent of their own.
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
    SceneObject* MakeCar(int index);
};

}  // namespace nl
