/*
 * Narrows the scene's lights to the few that light one box. Collect rebuilds the list, CullLights
 * takes from it what one eye and frustum need, and PickLights fills a fixed-size set for one draw
 * from that. The last two hand on pointers into SceneLights::all, so the next Collect makes their
 * results stale.
 */
#include "engine/render/light_culling.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_components.h"
#include "engine/scene.h"

namespace nl {

void SceneLights::Collect(Scene& scene) {
    all.clear();
    shadowLight = nullptr;
    for (Light* l : scene.FindComponents<Light>()) {
        if (l->intensity <= 0) continue;
        all.push_back({l, l->transform->position(), l->transform->forward()});
        if (!shadowLight && l->type == LightType::Directional && l->shadows) shadowLight = l;
    }
}

LightReach ReachOf(const SceneLights& lights) {
    int directional = 0, local = 0;
    for (const LightInfo& l : lights.all) (l.light->type == LightType::Directional ? directional : local)++;
    // One slot is kept from directional lights, as in PickLights. Two directional and ten local
    // lights give fewest 2 and most min(6, 2 + 4) = 6; seven directional ones count as 5.
    const int sun = std::min(directional, kMaxLights - 1);
    return {sun, std::min(kMaxLights, sun + std::min(local, kMaxLocalLights)), lights.shadowLight != nullptr};
}

void CullLights(const SceneLights& lights, const Frustum& fr, const Vec3& eye,
                std::vector<const LightInfo*>& out) {
    out.clear();
    for (auto& l : lights.all) {
        if (l.light->type != LightType::Directional) {
            const float reach = std::max(l.light->range, 0.01f);
            // Measured to the near edge of the light's reach: at 160 away with range 20 it stays,
            // since 140 is within 150.
            if (Vec3::Distance(l.position, eye) - reach > kLightViewDistance) continue;
            if (!fr.Sees(l.position, reach)) continue;
        }
        out.push_back(&l);
    }
}

int PickLights(const std::vector<const LightInfo*>& viewLights, const Light* shadowLight, const Vec3& centre,
               const Vec3& half, const Vec3& eye, LightSet& out) {
    int n = 0;
    if (shadowLight)
        for (const LightInfo* l : viewLights)
            if (l->light == shadowLight) out[n++] = l;
    for (const LightInfo* l : viewLights)
        if (l->light->type == LightType::Directional && l->light != shadowLight && n < kMaxLights - 1)
            out[n++] = l;
    std::array<std::pair<float, const LightInfo*>, kMaxLocalLights + 1> near{};
    int m = 0;
    for (const LightInfo* l : viewLights) {
        if (l->light->type == LightType::Directional) continue;
        const Vec3 d = l->position - centre;
        // Distance to the box per axis, zero within its extent: d.x = 7 with half.x = 5 gives 2.
        const Vec3 out3{std::max(std::fabs(d.x) - half.x, 0.0f), std::max(std::fabs(d.y) - half.y, 0.0f),
                        std::max(std::fabs(d.z) - half.z, 0.0f)};
        const float gap = out3.Magnitude();
        if (gap >= l->light->range) continue;
        const float score = gap + Vec3::Distance(l->position, eye);
        // Insertion into the few best so far.
        int at = m < kMaxLocalLights ? m++ : kMaxLocalLights;
        // The extra last slot is scratch: a better light lands there and sorts forward, which
        // pushes the worst one into it, past the m entries copied out.
        if (at == kMaxLocalLights && score >= near[kMaxLocalLights - 1].first) continue;
        near[at] = {score, l};
        for (; at > 0 && near[at].first < near[at - 1].first; --at) std::swap(near[at], near[at - 1]);
    }
    for (int i = 0; i < m && n < kMaxLights; ++i) out[n++] = near[i].second;
    return n;
}

}  // namespace nl
