#include "props/lamp_effects.h"

#include <string>

#include "car/controller_link.h"
#include "engine/component_registry.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "props/props_hub.h"

namespace nl {

// The car assembly sets the pivots and clears them when the car goes, so they live in the car's section.
Transform*& FrontLens::pivot = CarHub::headLensPivot;
Transform*& RearLensFlare::pivot = CarHub::rearLensPivot;

float FlareBrightness(float sb, float d) { return mathf::Clamp(sb - d * d / 70.0f, 0, sb); }

namespace {
// Distance from the camera to a pivot; false while either is unknown (the flare is left as it is).
bool CameraDistance(const Transform* pivot, float& d) {
    if (!pivot || !PropsHub::cameraPosition) return false;
    d = Vec3::Distance(PropsHub::cameraPosition->position(), pivot->position());
    return true;
}
}  // namespace

void FrontLens::Start() {
    lf = gameObject->GetComponent<LensFlare>();
    if (lf) sb = lf->brightness;
}

void FrontLens::Update() {
    if (!lf || !CameraDistance(pivot, distance)) return;
    lf->brightness = FlareBrightness(sb, distance) * PropsHub::currentHeadLensFlareStrenght;
}

void RearLensFlare::Start() {
    lf = gameObject->GetComponent<LensFlare>();
    if (lf) sb = lf->brightness;
}

void RearLensFlare::Update() {
    if (!lf || !CameraDistance(pivot, distance)) return;
    lf->brightness = FlareBrightness(sb, distance);
}

void ExhaustParticleSpawner::Awake() {
    RegisterOperation("SpawnParticle", [this](const std::string&) { SpawnParticle(); });
}

void ExhaustParticleSpawner::SpawnParticle() {
    const std::string& s = scene().name;
    if (s == "TuningShop" || s == "CarShop" || s == "MainGarage") return;
    if (!exhaustParticle) return;
    // Under the controller's chassis, so the puff moves with the car; the car itself when it names no
    // chassis, and the spawner's own car when none is assembled.
    SceneObject* parent = controller_link::Chassis(PropsHub::carController);
    if (!parent) parent = PropsHub::carObject ? PropsHub::carObject : transform->root()->gameObject;
    Resources::Instantiate(*exhaustParticle, transform->position(), transform->rotation(), parent, &scene());
}

void ExhaustParticleSpawner::Configure(const ComponentData& d) {
    if (!d.Has("exhaustParticle")) return;
    std::string path;
    d.Read("exhaustParticle", path);
    exhaustParticle = &Resources::Load(path);
}

}  // namespace nl
