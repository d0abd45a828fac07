#pragma once
// Where the sources' sound goes: an SDL2 audio device, or nowhere (headless, or no device could be
// opened). Either way every source keeps its state, so tests see what plays.
#include <cstdint>

#include "engine/scene.h"

namespace nl {

class AudioOutput {
public:
    // Opens the sound device unless headless; without one the output stays silent (logged once).
    static void Open(bool headless);
    static void Close();
    static bool hasDevice();
    // Hands every source's voices to the device; once a frame.
    static void Sync();
    // Drops a source's voices at once (a removed source must not keep sounding).
    static void Forget(std::uint64_t sourceId);
};

// Syncs the output at the end of every frame of a scene that has sound sources.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene&) {}
    void EndFrame() override { AudioOutput::Sync(); }
};

}  // namespace nl
