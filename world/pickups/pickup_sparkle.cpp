/*
 * Throws a pickup's sparks once on Start, then dims its light each frame from the intensity it
 * began with and destroys the object when its lifetime is up.
 */
#include "world/pickups/pickup_sparkle.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

void PickupSparkle::Configure(const ComponentData& d) {
    d.Read("burst", burst, 0, 500);
    d.Read("lifetime", lifetime, 0.05f, 10.0f);
}

void PickupSparkle::Start() {
    if (auto* sparks = gameObject->GetComponentInChildren<ParticleSystem>()) sparks->Emit(burst);
    light_ = gameObject->GetComponent<Light>();
    if (light_) startIntensity_ = light_->intensity;
}

void PickupSparkle::Update() {
    age_ += Time::deltaTime;
    // Clamped at 0, since squaring a negative rest would light the flash again. Halfway through
    // the lifetime this is 0.5, so the light stands at a quarter.
    const float left = std::max(0.0f, 1 - age_ / lifetime);
    // The flash falls off fast and the sparks keep flying a moment longer.
    if (light_) light_->intensity = startIntensity_ * left * left;
    if (age_ >= lifetime) scene().Destroy(gameObject);
}

}  // namespace nl
