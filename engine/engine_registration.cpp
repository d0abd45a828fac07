/*
 * Runs the physics, render, audio and UI registration functions in that order, so startup needs a
 * single call.
 */
#include "engine/engine_registration.h"

#include "engine/audio/audio_registration.h"
#include "engine/physics/physics.h"
#include "engine/render/render_registration.h"
#include "engine/ui/ui_registration.h"

namespace nl {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
}

}  // namespace nl
