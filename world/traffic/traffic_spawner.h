#pragma once
// Road traffic round the player: simple cars that drive the lanes of the map's road graph (right-hand
// traffic) at the road's speed, keep their distance, give way at junctions and appear ahead and vanish
// far behind, out of sight. They are kinematic bodies moved along the lanes; one the player hits
// becomes a real rigid body of a car's mass: the hit is shared between the two as their masses share
// it, then the car rolls on its tyres (free along itself, gripping sideways), spins when struck off
// centre and brakes to rest, and is put back on a lane once it is out of sight. Spawned under the
// player's car in traffic mode; its cars live in a parent of their own. They wear the road cars' bodies
// (world/traffic/traffic_car_looks.h): lamps lit, brake lamps while slowing, indicators before a turn
// and hazard lights once struck.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "world/traffic/traffic_car_looks.h"

namespace nl {

class SceneObject;
class Rigidbody;
class WorldMap;

class TrafficSpawner : public Component {
public:
    int carCount = 30;
    float spawnRadius = 320, despawnRadius = 380, hiddenSpawnDistance = 120;
    std::string area = "City";
    float followGap = 14;       // metres to the car ahead
    float junctionRadius = 14;  // a junction is held by one car at a time
    float mass = 1300;          // kg, a family car's
    float hitBounce = 0.25f;    // share of the closing speed a hit between two cars gives back
    float sideGrip = 7;         // m/s², the most the tyres of a struck car hold against sliding sideways
    float rollingBrake = 2.5f;  // m/s², how a struck car slows along itself to rest
    // The road cars traffic is made of, by ID; each car wears one of them in one of the traffic paints.
    std::vector<std::string> models = {"010", "020", "030", "040", "050", "060"};
    int litHeadLamps = 4;       // cars nearest the player whose head lamps light the road
    float headLampReach = 110;  // metres from the player beyond which none does
    float signalDistance = 35;  // metres before a junction a car shows where it turns

    struct Car {
        SceneObject* object = nullptr;
        Rigidbody* body = nullptr;
        int road = 0;
        bool forward = true;           // from the road's a to b
        float s = 0;                   // metres along the lane
        float speed = 0, cruise = 10;  // m/s
        bool crashed = false;
        float crashedFor = 0;
        int heldJunction = -1;
        int next = -1;         // the road it takes at the end of its lane, once chosen
        int signal = 0;        // indicator: -1 left, 1 right, 0 none
        float signalFor = 0;   // metres of the new road it still blinks along after the turn
        float brakeShown = 0;  // seconds the brake lamps stay lit
        TrafficLamps lamps;
    };
    std::vector<Car> cars;
    SceneObject* carsParent = nullptr;
    int crashes = 0;
    // Whether car `index` shows its brake lamps, its indicator on side (0 left, 1 right) now, and its
    // head lamps' light on the road.
    bool BrakeLampsLit(int index) const;
    bool IndicatorLit(int index, int side) const;
    bool HeadLightOn(int index) const;

    void SetCarsShown(bool shown);
    int ActiveCount() const;
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;

    // Pose of a lane point: position on the right-hand lane and heading.
    static void LanePose(const WorldMap& map, int road, bool forward, float s, Vec3& position,
                         Quat& rotation);
    // Called by a traffic car's collision relay when something hit it.
    void Hit(int index, const Collision& c);

private:
    std::vector<int> junctionHolder_;
    std::vector<int> lanes_;  // roads that carry traffic in the spawner's area
    unsigned seed_ = 12345;
    float clock_ = 0;  // seconds of fixed steps, for the indicators' blink
    float Random01();
    void Place(Car& car, const Vec3& around, bool anywhere);
    void Drive(Car& car, int index, float dt);
    void Roll(Car& car, float dt);
    SceneObject* MakeCar(int index);
    int TurnTo(const Car& car, int endNode, int road) const;
    void ShowLamps(Car& car);
    void LightNearest(const Vec3& player);
};

}  // namespace nl
