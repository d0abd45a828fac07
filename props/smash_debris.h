#pragma once
// The pieces of a smashed prop flying apart.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Transform;

// Flings its children (all but the first, the dust burst) away from the object's centre and on along
// its forward, the way the car was going: each spins, falls and bounces on the ground the prop stood
// on, and shrinks away before the object is removed. Drawn only: the pieces meet nothing, so a smash
// never jolts the car or counts as a crash. The scatter follows from each piece's place, so the same
// smash flies the same way every time.
class SmashDebris : public Component {
public:
    float speed = 9;           // m/s along the forward
    float spread = 4;          // m/s outward and up
    float floorBelow = 0.75f;  // m from the object's origin down to the ground
    float lifetime = 1.5f;     // s until the pieces are gone
    void Configure(const ComponentData& d) override;
    void Start() override;
    void Update() override;

private:
    struct Piece {
        Transform* t;
        Vec3 velocity;  // m/s, in the object's axes
        Vec3 spin;      // degrees a second
        Vec3 scale;     // as authored
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
};

}  // namespace nl
