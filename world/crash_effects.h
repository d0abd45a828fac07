#pragma once
// What a crash does in the world beyond its bounce: a bang as loud as the hit was hard, sparks where the
// car struck, a jolt of the camera, and a running drift lost.
#include <memory>

namespace nl {

class AudioClip;
class MenuController;
struct CarImpact;

class CrashEffects {
public:
    explicit CrashEffects(MenuController& mc) : mc_(mc) {}
    float fullVolumeSpeed = 20;  // closing speed, m/s, heard at full volume
    float quietSeconds = 0.2f;   // one bang per crash: contacts this close after it add nothing
    int shown = 0;               // crashes shown so far (tests)

    void Impact(const CarImpact& impact);

private:
    MenuController& mc_;
    std::shared_ptr<AudioClip> clip_;
    float lastTime_ = -100;
};

}  // namespace nl
