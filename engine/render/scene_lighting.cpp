/*
 * Copies a scene's ambient light, fog and mirrored surroundings into the shared RenderSettings
 * statics while its object is enabled. Configure only fills the component's own fields; OnEnable
 * publishes them to the renderer, and OnDisable puts the defaults back.
 */
#include "engine/render/scene_lighting.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/render_components.h"

namespace nl {

void SceneLighting::Configure(const ComponentData& d) {
    d.Read("ambientSky", ambientSky);
    d.Read("ambientGround", ambientGround);
    d.Read("fogColor", fogColor);
    d.Read("fogDensity", fogDensity);
    if (fogDensity < 0 || fogDensity > 1) d.Fail("fogDensity", "a fog density from 0 to 1 per metre");
}

void SceneLighting::OnEnable() {
    RenderSettings::ambientSky = ambientSky;
    RenderSettings::ambientGround = ambientGround;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::environment = environment;
}

void SceneLighting::OnDisable() { RenderSettings::Reset(); }

}  // namespace nl
