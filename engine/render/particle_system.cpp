/*
 * Simulates particles on the CPU with the settings Configure reads. Each Update ages and moves the
 * particles, drops the expired ones and then emits new ones, which therefore first move in the
 * following Update. The vector stays ordered from oldest to newest, and Emit relies on that when
 * it makes room.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/material.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace nl {

namespace {

// A small LCG so every run (and every test) sees the same puffs.
float Random01(unsigned& seed) {
    // Unsigned overflow wraps, as the generator needs. The upper 24 bits fit a float exactly, so
    // the result stays below 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Does not look at playing_, so a stopped system can still be given a burst.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || maxParticles <= 0) return;
    const Vec3 origin = worldSpace ? transform->position() : Vec3{};
    const Quat rot = worldSpace ? transform->rotation() : Quat{};
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= maxParticles) {
            // Full: the oldest puff makes room, so a steady emitter never stalls.
            particles_.erase(particles_.begin());
        }
        // The square root spreads the directions evenly over the disc instead of crowding its
        // centre. A spread of 0.2 tilts them by at most about 11 degrees.
        const float a = Random01(seed_) * 2 * kPi, r = std::sqrt(Random01(seed_)) * spread;
        Vec3 dir = Vec3{std::cos(a) * r, std::sin(a) * r, 1}.Normalized();
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    // Survivors slide down over the expired ones, keeping their order without a second vector.
    size_t out = 0;
    for (auto& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = mathf::LerpUnclamped(startSize, endSize, t);
        p.color.a = startColor.a * (1 - t);  // fades out as it grows
        particles_[out++] = p;
    }
    particles_.resize(out);
    if (!playing_) {
        emitDebt_ = 0;
        return;
    }
    // Fractions carry over: at 10 a second and steps of 0.016 s the debt grows by 0.16, so the
    // seventh step emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
}

void ParticleSystem::Configure(const ComponentData& d) {
    d.Read("emissionRate", emissionRate);
    d.Read("startLifetime", startLifetime);
    d.Read("startSpeed", startSpeed);
    d.Read("startSize", startSize);
    d.Read("endSize", endSize);
    d.Read("startColor", startColor);
    d.Read("gravity", gravity);
    d.Read("spread", spread);
    d.Read("maxParticles", maxParticles);
    d.Read("playOnAwake", playOnAwake);
    d.Read("worldSpace", worldSpace);
    d.Read("seed", seed_);
    if (auto m = Material::FromField(d, "material")) material = m;
}

}  // namespace nl
