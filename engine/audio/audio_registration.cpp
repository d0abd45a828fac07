/*
 * Registers the sound components under their names and adds a tool that writes the generated
 * sounds to disk.
 */
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_generator.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tools.h"

namespace nl {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register<AudioReverbZone>("AudioReverbZone");
    RegisterTool("gen-sounds", [](const std::vector<std::string>& args) {
        if (args.size() > 1) {
            LogError("usage: nightline gen-sounds [CONTENT_DIR]");
            return 2;
        }
        // Without an argument the files go below the content root. The tool returns 0 when all
        // were written, 1 when one failed.
        return WriteGeneratedSounds(args.empty() ? Resources::ContentRoot() : args[0]) ? 0 : 1;
    });
}

}  // namespace nl
