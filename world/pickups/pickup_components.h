#pragma once
// The records trigger volumes carry for the car's trigger dispatcher, and the small behaviours of
// pickups: a diamond taken once per profile, a spinning note, the speed booster's push.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Rigidbody;
class Transform;

// Names the world controller's operations to run on entering and leaving its volume.
class InteractiveTrigger : public Component {
public:
    std::string voidEnterName, voidExitName;
    void Configure(const ComponentData& d) override;
};

// A diamond of the world; once taken ("DiamondCollected" + id holds 1) it removes itself on creation.
class DiamondProperties : public Component {
public:
    std::string diamondID;
    void Awake() override;
    void Configure(const ComponentData& d) override;
};

class LockedMapKeeper : public Component {
public:
    std::string mapName;
    void Configure(const ComponentData& d) override;
};

// Where a restart zone may put the car back ("restartPositions": object paths in the template).
class RestartCarPositions : public Component {
public:
    std::vector<Transform*> restartPositions;
    // Paths below this object (or the template root) resolved on first use.
    std::vector<std::string> restartPositionPaths;
    void Configure(const ComponentData& d) override;
    void Resolve();
    // The nearest point to p; ties keep the earlier entry. nullptr when there is none.
    Transform* Nearest(const Vec3& p) const;
};

class ShopTriggerProperties : public Component {};

// A prop that breaks when the car drives into it: its broken copy is spawned in its place.
class DestructibleProp : public Component {
public:
    std::string objectToInstantiate;  // template path of the broken prop
    int bountyPower = 0;
    void Configure(const ComponentData& d) override;
};

// Turns a pickup's look (its first child) about the vertical axis and bobs it gently, so it catches
// the eye. Only the look moves: the trigger volume stays put and the logic never sees it.
class PickupSpin : public Component {
public:
    float degreesPerSecond = 90;
    float bobHeight = 0.12f;  // metres up and down from where the look sits
    float bobSeconds = 1.8f;  // one bob
    void Start() override;
    void Update() override;
    void Configure(const ComponentData& d) override;

private:
    float restY_ = 0, phase_ = 0;
};

// What a pickup shows and plays when the car takes it: a sparkle template spawned where its look
// was, and a clip on the car's effect source. Feedback only: the pickup's logic is the dispatcher's.
class PickupFeedback : public Component {
public:
    std::string sparkle;  // template path ("Misc/CashSparkle"); empty for none
    std::string sound;    // clip path without ".wav" ("Sounds/Purchased"); empty for none
    void Configure(const ComponentData& d) override;
};

// Pushes the car forwards every physics step while it exists (inside a boost volume).
class SpeedBooster : public Component {
public:
    Rigidbody* rigid = nullptr;
    float force = 50000;
    void FixedUpdate() override;
    void Configure(const ComponentData& d) override;
};

// Spins the world's props loose: an object tagged "prop" it touches becomes movable.
class propcollision : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

void RegisterPickupComponents();

}  // namespace nl
