#pragma once
// The starters' icons and the checkpoint markers: icons spawned from "Events/Icons/", turned to the
// camera every frame; speed cameras' icons name their required speed; markers turn about the vertical
// only, so they face the camera's heading.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Transform;

// Spawns "Events/Icons/" + iconNameToSpawn at its own position, unrotated, as its child.
class EventIconSpawner : public Component {
public:
    std::string iconNameToSpawn;
    void Awake() override;
    void Configure(const ComponentData& d) override;
};

// Copies the rotation of ct (the vehicle camera, set by the world's set-up) every frame.
class EventIconRotator : public Component {
public:
    static Transform* ct;
    void LateUpdate() override;
};

// A speed camera's icon texts: name, required speed in the player's unit, prize.
class EventIconKeeper : public Component {
public:
    std::string eventNameLabel, eventPurposeLabel, eventCashLabel;  // the texts it shows
    void Start() override;
    // ceil(kmh x multiplier) + " " + unit: 80.5 km/h in miles is "51 MPH".
    static std::string RequiredSpeedText(float kmh, float mileMultiplier, const std::string& unit);
};

// The checkpoint marker's billboard: a pure turn about the vertical equal to the camera's yaw.
class CheckpointRotator : public Component {
public:
    Transform* ct = nullptr;  // taken from EventIconRotator::ct on start when not set
    Color colour{0, 1, 1, 0.2f};
    // The part that takes the colour (a gate's curtain); the whole marker when the content names none,
    // so a gate's posts and banner keep their own looks.
    SceneObject* mainSprite = nullptr;
    void SetColour(const Color& c);
    void Configure(const ComponentData& d) override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace nl
