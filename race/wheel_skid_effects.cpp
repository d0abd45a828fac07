/*
 * Emits tyre smoke through a particle system looked up once on waking; the trail flag and the
 * smoke total change even when there is none.
 */
#include "race/wheel_skid_effects.h"

#include "engine/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"

namespace nl {

void WheelSkidEffects::Awake() { smoke_ = gameObject->GetComponentInChildren<ParticleSystem>(true); }

void WheelSkidEffects::Configure(const ComponentData& d) { d.Read("smokePerEmit", smokePerEmit); }

void WheelSkidEffects::EmitTyreSmoke() {
    trailOpen_ = true;
    smokeEmitted_ += smokePerEmit;
    if (smoke_) smoke_->Emit(smokePerEmit);
}

}  // namespace nl
