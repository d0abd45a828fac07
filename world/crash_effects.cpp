/*
 * Turns one reported impact into sound, sparks, camera shake and a lost drift, scaling sound and
 * shake by the closing speed.
 */
#include "world/crash_effects.h"

#include <algorithm>

#include "car/car_camera.h"
#include "car/car_collision.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "world/stunts/stunt_scoring.h"
#include "world/world_state.h"

namespace nl {

void CrashEffects::Impact(const CarImpact& impact) {
    // Only a shown crash moves lastTime_, so a long scrape bangs again after each quiet spell.
    if (Time::time - lastTime_ < quietSeconds) return;
    lastTime_ = Time::time;
    ++shown;
    // At 10 m/s of 20 the hardness is 0.5, which gives volume 0.625 and shake 0.23.
    const float hardness = std::clamp(impact.speed / fullVolumeSpeed, 0.0f, 1.0f);
    // A failed load leaves clip_ empty, so the next crash tries again.
    if (!clip_) {
        try {
            clip_ = AudioClip::Load("Sounds/Crash");
        } catch (const ContentError& e) {
            LogError(std::string("crash sound: ") + e.what());
        }
    }
    if (clip_ && world_.effectAudioSource)
        world_.effectAudioSource->PlayOneShot(clip_, 0.25f + 0.75f * hardness);
    // The sparks fly off the struck surface.
    Resources::TrySpawn("Misc/ImpactSparks", impact.point, Quat::LookRotation(impact.normal), nullptr,
                        &host_.scene());
    if (CarCamera* cam = TheManager::carCamera) cam->Shake(0.08f + 0.3f * hardness);
    if (stunts_.driftActivated) stunts_.CollidedCar();
}

}  // namespace nl
