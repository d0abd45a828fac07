#pragma once

namespace nl {
// Registers the sound components ("AudioSource", "AudioListener") and the "gen-sounds" tool.
void RegisterAudioComponents();
}  // namespace nl
