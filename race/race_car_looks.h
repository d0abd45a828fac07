#pragma once
// What the race cars look like. Each race car drives on its own race physics (one box collider, four
// wheel colliders, the race drivetrain) and wears the body, wheels and lamps of one of the road cars:
// the player's car as the garage has it, the opponents other models in their own paints. Nothing of
// the look reaches the physics.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace nl {

class Material;
class SceneObject;

struct RaceCarLook {
    std::string carID;                // the road car it looks like ("010")
    bool storedLooks = false;         // the keys' paint, rims, tyres, parts and stance (the player's car)
    std::shared_ptr<Material> paint;  // else its stock looks in this paint (nullptr: its stock paint)
};

// Readies the player's race car: the first-run profile where there is none yet, the selected car and
// its keys in the hub, the shared car materials in its paint. Returns the selected car's ID.
std::string PrepareRaceLooks();

// The opponents' models: the first `count` of `preferred` that are neither the player's car nor
// already taken, in order. Fewer when the list runs out.
std::vector<std::string> OpponentModels(const std::string& playerCarID,
                                        const std::vector<std::string>& preferred, int count);

// Puts the look on a race car spawned from the race car template: the model's body stretched so its
// arches sit round the race car's wheels, its rims and tyres on the race wheels, the race car's lamps
// moved to the model's lamp points. Returns the model (the child "Model").
SceneObject* DressRaceCar(SceneObject* raceCar, const RaceCarLook& look);

// Brightens the car's own tail lamps while its brake lamp group is shown (the drivetrain shows it
// while braking).
class BrakeLampGlow : public Component {
public:
    std::shared_ptr<Material> lamps;  // the tail lamps of this car only
    float idle = 1, braking = 2.4f;   // "_Intensity"
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nl
