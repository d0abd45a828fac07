#pragma once
// The moment after a pickup is taken: sparks thrown up from where it was and a flash of its colour
// that fades, then the object goes. Drawn only: nothing in the game reads it.
#include "engine/component.h"

namespace nl {

class Light;

class PickupSparkle : public Component {
public:
    int burst = 30;         // sparks thrown at once
    float lifetime = 0.7f;  // seconds until the flash is out and the object removed
    void Start() override;
    void Update() override;
    void Configure(const ComponentData& d) override;

private:
    Light* light_ = nullptr;
    float startIntensity_ = 0, age_ = 0;
};

}  // namespace nl
