#pragma once
// The world's side of the car's trigger dispatcher: every volume the car enters or leaves is handled
// by its tag ("cash", "diamond", "item", "restartZone", "interactiveTrigger", "event", "speedBoost",
// "tnt", ...), most by calling the world controller's operations; landings clear the reset flags.
#include "car/car_collision.h"
#include "world/crash_effects.h"

namespace nl {

struct WorldState;
class Component;
class WorldOperations;
class DrivingHud;
class StuntScoring;
class PickupsAndZones;
class WorldMarket;
class SceneObject;

class CarTriggers : public CarTriggerListener {
    WorldState& world_;
    Component& host_;
    WorldOperations& ops_;
    DrivingHud& hud_;
    StuntScoring& stunts_;
    PickupsAndZones& pickups_;
    WorldMarket& market_;

public:
    CarTriggers(WorldState& world, Component& host, WorldOperations& ops, DrivingHud& hud,
                StuntScoring& stunts, PickupsAndZones& pickups, WorldMarket& market)
        : world_(world),
          host_(host),
          ops_(ops),
          hud_(hud),
          stunts_(stunts),
          pickups_(pickups),
          market_(market) {}
    SceneObject* boosterObject = nullptr;  // the speed booster while inside a boost volume
    SceneObject* g = nullptr;              // the last object a trigger spawned
    std::string lastTag;                   // the last volume entered (tests, telemetry)

    void CarTriggerEnter(CarCollision& car, Collider* volume) override;
    void CarTriggerExit(CarCollision& car, Collider* volume) override;
    void CarLanded(CarCollision& car) override;
    void CarTookOff(CarCollision& car) override;
    void CarPlaced(CarCollision& car) override;
    void CarImpacted(CarCollision& car, const CarImpact& impact) override;
    CrashEffects crash{world_, host_, stunts_};

private:
    void BoxSmash(CarCollision& car, SceneObject* box, const char* templatePath);
    void Explosion(CarCollision& car, SceneObject* charge, float force);
};

}  // namespace nl
