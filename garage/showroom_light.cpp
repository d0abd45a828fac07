#include "garage/showroom_light.h"

#include "engine/render/render_components.h"
#include "engine/render/scene_lighting.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

ReflectedEnvironment ShowroomReflections() {
    ReflectedEnvironment e;
    e.skyLow = {0.72f, 0.74f, 0.78f, 1};     // the walls with their light strips
    e.skyHigh = {1.2f, 1.2f, 1.25f, 1};      // the ceiling's strips
    e.groundNear = {0.42f, 0.41f, 0.4f, 1};  // the floor towards the walls
    e.groundFar = {0.1f, 0.1f, 0.11f, 1};    // the turntable under the car
    e.band = {0.5f, 0.47f, 0.42f, 1};        // the strips along the walls' foot
    return e;
}

void LightShowroom(Scene& s) {
    auto* l = s.CreateObject("ShowroomLight")->AddComponent<SceneLighting>();
    l->ambientSky = {0.16f, 0.18f, 0.26f, 1};
    l->ambientGround = {0.05f, 0.05f, 0.07f, 1};
    l->fogColor = {0.02f, 0.025f, 0.04f, 1};
    l->fogDensity = 0.01f;
    l->environment = ShowroomReflections();
    // The room is baked from the light before the scene's objects are activated.
    l->OnEnable();
}

}  // namespace nl
