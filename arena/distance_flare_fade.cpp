/*
 * Dims lens flares by camera distance: Start records each flare's brightness, and LateUpdate sets
 * it from that record, so the fade does not compound from frame to frame.
 */
#include "arena/distance_flare_fade.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"

namespace nl {

float DistanceFlareFade::Factor(float d) const {
    // Equal or reversed limits make a hard cut at goneAt and avoid a division by zero.
    if (goneAt <= fullUntil) return d < goneAt ? 1.0f : 0.0f;
    // With the default limits, 100 m gives 1 - 60 / 120 = 0.5.
    return 1 - mathf::Clamp01((d - fullUntil) / (goneAt - fullUntil));
}

void DistanceFlareFade::Start() {
    flares_.clear();
    for (LensFlare* f : gameObject->GetComponentsInChildren<LensFlare>(true))
        flares_.push_back({f, f->brightness});
}

void DistanceFlareFade::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const float k = Factor((cam->transform->position() - transform->position()).Magnitude());
    for (auto& f : flares_) f.flare->brightness = f.authored * k;
}

void DistanceFlareFade::Configure(const ComponentData& d) {
    d.Read("fullUntil", fullUntil);
    d.Read("goneAt", goneAt);
}

}  // namespace nl
