#pragma once
// Tyre smoke, skid sound and skid trail of one race-car wheel. The smoke is the object's particle
// system, if any; the sound and the trail are flags the audio and trail renderers read.
#include "engine/component.h"

namespace nl {

class ParticleSystem;

class WheelSkidEffects : public Component {
public:
    int smokePerEmit = 1;
    void Awake() override;
    void Configure(const ComponentData& d) override;

    void EmitTyreSmoke();
    void PlaySkidSound() { skidSoundPlaying_ = true; }
    void StopSkidSound() { skidSoundPlaying_ = false; }
    void EndSkidTrail() { trailOpen_ = false; }
    bool skidSoundPlaying() const { return skidSoundPlaying_; }
    bool trailOpen() const { return trailOpen_; }
    int smokeEmitted() const { return smokeEmitted_; }

private:
    ParticleSystem* smoke_ = nullptr;
    bool skidSoundPlaying_ = false;
    bool trailOpen_ = false;
    int smokeEmitted_ = 0;
};

}  // namespace nl
