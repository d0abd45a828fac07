#pragma once
// Simple CPU particles (exhaust puffs, sand dust, smoke), simulated in both renderers so tests can see
// them; the OpenGL renderer draws them as camera-facing quads.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Material;

struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;
    float size = 0.3f;
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    float emissionRate = 10;  // per second while playing
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.3f;
    float endSize = 1.0f;
    Color startColor{1, 1, 1, 0.5f};
    Vec3 gravity{0, 0.5f, 0};  // smoke rises
    float spread = 0.2f;       // random cone around the forward axis
    int maxParticles = 200;
    bool playOnAwake = true;
    bool worldSpace = true;
    std::shared_ptr<Material> material;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void Emit(int count);
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;
    void Configure(const ComponentData& d) override;

private:
    bool playing_ = false;
    float emitDebt_ = 0;
    unsigned seed_ = 12345;
    std::vector<Particle> particles_;
};

}  // namespace nl
