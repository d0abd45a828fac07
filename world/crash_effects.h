#pragma once
// What a crash does in the world beyond its bounce: a bang as loud as the hit was hard, sparks where the
// car struck, a jolt of the camera, and a running drift lost.
#include <memory>

namespace nl {

class AudioClip;
struct WorldState;
class Component;
class StuntScoring;
struct CarImpact;

class CrashEffects {
public:
    CrashEffects(WorldState& world, Component& host, StuntScoring& stunts)
        : world_(world), host_(host), stunts_(stunts) {}
    float fullVolumeSpeed = 20;  // closing speed, m/s, heard at full volume
    float quietSeconds = 0.2f;   // one bang per crash: contacts this close after it add nothing
    int shown = 0;               // crashes shown so far (tests)

    void Impact(const CarImpact& impact);

private:
    WorldState& world_;
    Component& host_;
    StuntScoring& stunts_;
    std::shared_ptr<AudioClip> clip_;
    float lastTime_ = -100;
};

}  // namespace nl
