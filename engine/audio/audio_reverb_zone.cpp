/*
 * Keeps a list of the zones that are on and publishes the loudest room level through one atomic,
 * so the audio callback reads a float and never touches the list.
 */
#include "engine/audio/audio_reverb_zone.h"

#include <algorithm>
#include <vector>

#include "engine/component_registry.h"

namespace nl {

std::atomic<float> AudioReverbZone::send_{0.0f};

namespace {
std::vector<AudioReverbZone*>& Active() {
    static std::vector<AudioReverbZone*> zones;
    return zones;
}
}  // namespace

void AudioReverbZone::Configure(const ComponentData& d) { d.Read("room", room, 0.0f, 1.0f); }

AudioReverbZone::~AudioReverbZone() {
    // A scene torn down without disabling its objects must not leave its room on.
    OnDisable();
}

void AudioReverbZone::OnEnable() {
    // The flag keeps a zone in the list at most once, so repeated enables and the destructor's
    // extra OnDisable do no harm.
    if (!on_) Active().push_back(this);
    on_ = true;
    Refresh();
}

void AudioReverbZone::OnDisable() {
    if (on_) std::erase(Active(), this);
    on_ = false;
    Refresh();
}

void AudioReverbZone::Refresh() {
    float level = 0;
    for (const AudioReverbZone* z : Active()) level = std::max(level, std::clamp(z->room, 0.0f, 1.0f));
    send_.store(level, std::memory_order_relaxed);
}

}  // namespace nl
