// The arena's sound: the stored volume setting and the sounds held while the game is paused.
#include <cmath>

#include "arena/arena_manager.h"
#include "engine/audio/audio_source.h"
#include "profile/prefs.h"

namespace nl {

void ArenaManager::StartSound() {
    AudioListener::SetPause(false);
    // The world's sound setting; a stored value out of range is held to it rather than trusted.
    const float volume = Prefs::GetFloat("AudioVolume");
    AudioListener::SetVolume(std::isfinite(volume) ? mathf::Clamp01(volume) : 1.0f);
}

void ArenaManager::PauseSound(bool paused) { AudioListener::SetPause(paused); }

}  // namespace nl
