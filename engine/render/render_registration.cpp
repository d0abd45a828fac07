/*
 * Ties the names used in content to component types, and gives the scene manager a builder for the
 * showcase scene. Both tables are filled by one call, which has to come before anything is looked
 * up by these names.
 */
#include "engine/render/render_registration.h"

#include "engine/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_showcase.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/skid_marks.h"
#include "engine/scene_manager.h"

namespace nl {

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<LensFlare>("LensFlare");
    ComponentRegistry::Register<Projector>("Projector");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<SkidMarks>("SkidMarks");
    ComponentRegistry::Register<BlurEffect>("BlurEffect");
    ComponentRegistry::Register<MotionBlurEffect>("MotionBlurEffect");
    ComponentRegistry::Register<AmbientOcclusionEffect>("AmbientOcclusionEffect");
    ComponentRegistry::Register<SceneLighting>("SceneLighting");
    // The lambda drops the handles BuildRenderShowcase returns, since the builder is only given a
    // scene to fill; code that needs them calls the function directly.
    SceneManager::RegisterBuilder("RenderShowcase", [](Scene& s) { BuildRenderShowcase(s); });
}

}  // namespace nl
