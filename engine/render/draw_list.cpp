#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/skid_marks.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"

namespace nl {

namespace {

const Transform* RootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return r;
}

Blend BlendOf(const Material& m) {
    if (m.shader == "Additive") return Blend::Additive;
    if (m.shader == "Transparent" || m.shader == "Particle" || m.renderQueue >= 3000) return Blend::Alpha;
    return Blend::Opaque;
}

bool IsLit(const Material& m) { return m.shader == "Standard" || m.shader == "Transparent"; }

float MaxScale(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

void DrawList::Clear() {
    viewLights.clear();
    items.clear();
    opaqueCount = 0;
    shadow.light = nullptr;
    shadow.casters.clear();
    projectors.clear();
    receivers.clear();
    skidMarks.clear();
    particles.clear();
    flares.clear();
    effects = {};
}

const DrawListBuilder::Bounds* DrawListBuilder::BoundsOf(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || !mesh->drawable()) return nullptr;
    Bounds& b = bounds_[mesh.get()];
    if (b.source.lock() != mesh) {  // a new mesh at a reused address
        b.source = mesh;
        b.version = ~0u;
    }
    if (b.version != mesh->version) {
        const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        b.centre = (lo + hi) * 0.5f;
        b.half = (hi - lo) * 0.5f;
        b.radius = (hi - lo).Magnitude() * 0.5f;
        b.version = mesh->version;
    }
    return &b;
}

void DrawListBuilder::Sweep() {
    std::erase_if(bounds_, [](const auto& kv) { return kv.second.source.expired(); });
}

void DrawListBuilder::Build(Scene& scene, const SceneLights& lights, Camera& cam, int w, int h,
                            DrawList& out) {
    out.Clear();
    CameraView& v = out.view;
    v.camera = &cam;
    v.width = w, v.height = h;
    v.aspect = h > 0 ? static_cast<float>(w) / h : 1;
    const Transform& t = *cam.transform;
    v.eye = t.position();
    v.rotation = t.rotation();
    v.forward = t.forward();
    const Mat4 proj = cam.orthographic
                          ? Ortho(cam.orthographicSize * v.aspect, cam.orthographicSize, cam.nearClipPlane,
                                  cam.farClipPlane)
                          : Perspective(cam.fieldOfView, v.aspect, cam.nearClipPlane, cam.farClipPlane);
    v.viewProj = proj * View(v.eye, v.rotation);
    v.frustum = Frustum(v.viewProj);

    auto* blur = cam.gameObject->GetComponent<BlurEffect>();
    auto* motion = cam.gameObject->GetComponent<MotionBlurEffect>();
    ImageEffects& fx = out.effects;
    fx.blur = blur && blur->enabled() && blur->blurSize > 0.01f;
    fx.motionBlur = motion && motion->enabled() && motion->amount > 0.001f;
    if (fx.motionBlur) fx.motionAmount = mathf::Clamp(motion->amount, 0.0f, 0.9f);
    if (fx.blur) {
        // blurSize is in pixels at 720 lines, so a phone and a desktop blur alike.
        fx.blurPixels = blur->blurSize * h / 720.0f;
        fx.blurIterations = std::max(blur->iterations, 1);
    }

    out.shadow.light = lights.shadowLight;
    CollectShadowCasters(scene, out);
    CullLights(lights, v.frustum, v.eye, out.viewLights);
    CollectItems(scene, lights, out);
    CollectProjectors(scene, out);
    CollectOverlays(scene, out);
}

void DrawListBuilder::CollectShadowCasters(Scene& scene, DrawList& out) {
    ShadowView& sv = out.shadow;
    if (!sv.light) return;
    const Vec3 focus = out.view.eye + out.view.forward * (kShadowExtent * 0.6f);
    const Vec3 dir = sv.light->transform->forward();
    const Quat rot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    sv.viewProj = Ortho(kShadowExtent, kShadowExtent, -200, 200) * View(focus, rot);
    const Frustum fr(sv.viewProj);
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        if (!r->castShadows || r->materials.empty() || !r->materials[0]) continue;
        if (BlendOf(*r->materials[0]) != Blend::Opaque) continue;
        const Bounds* b = BoundsOf(r->mesh);
        if (!b) continue;
        const Transform& t = *r->transform;
        const Vec3 s = t.lossyScale();
        const Mat4 model = Trs(t.position(), t.rotation(), s);
        const float radius = b->radius * MaxScale(s);
        // The map holds what stands on the ground (cars, props): the ground itself and walls longer
        // than the map would fill all of it to cast nothing anyone sees.
        if (radius > kShadowExtent || !fr.Sees(model.Point(b->centre), radius)) continue;
        sv.casters.push_back({r, model});
    }
}

void DrawListBuilder::CollectItems(Scene& scene, const SceneLights& lights, DrawList& out) {
    const Camera& cam = *out.view.camera;
    const Vec3 eye = out.view.eye;
    auto& items = out.items;
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        if (!InLayerMask(cam.cullingMask, r->gameObject->layer)) continue;
        if (r->materials.empty()) continue;
        const Bounds* b = BoundsOf(r->mesh);
        if (!b) continue;
        const Transform& t = *r->transform;
        const Vec3 s = t.lossyScale();
        const Mat4 model = Trs(t.position(), t.rotation(), s);
        const float scale = MaxScale(s);
        const Vec3 meshCentre = model.Point(b->centre);
        const float meshRadius = b->radius * scale;
        if (!out.view.frustum.Sees(meshCentre, meshRadius)) continue;
        // World bounds: a local box's half size through the absolute rotation and scale.
        auto worldHalf = [&](const Vec3& h) {
            auto extent = [&](int row) {
                return std::fabs(model.at(row, 0)) * h.x + std::fabs(model.at(row, 1)) * h.y +
                       std::fabs(model.at(row, 2)) * h.z;
            };
            return Vec3{extent(0), extent(1), extent(2)};
        };
        const Vec3 meshHalf = worldHalf(b->half);
        auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1 / v : 0.0f; };
        const Mat4 normalMat = Trs({}, t.rotation(), {inv(s.x), inv(s.y), inv(s.z)});
        const auto& subs = r->mesh->subMeshes;
        const size_t parts = subs.empty() ? 1 : subs.size();
        const unsigned indexCount = r->mesh->indexCount();
        const Transform* root = RootOf(t);
        for (size_t i = 0; i < parts; ++i) {
            Material* m = r->materials[std::min(i, r->materials.size() - 1)].get();
            if (!m) continue;
            const unsigned first = subs.empty() ? 0 : subs[i].first,
                           count = subs.empty() ? indexCount : subs[i].count;
            Vec3 centre = meshCentre, half = meshHalf;
            float radius = meshRadius;
            if (!subs.empty() && subs[i].hasBounds) {  // a tile: its own place in view and its own lamps
                centre = model.Point((subs[i].min + subs[i].max) * 0.5f);
                half = worldHalf((subs[i].max - subs[i].min) * 0.5f);
                radius = (subs[i].max - subs[i].min).Magnitude() * 0.5f * scale;
                if (!out.view.frustum.Sees(centre, radius)) continue;
            }
            const float distance = Vec3::Distance(centre, eye);
            // Buckets grow with distance (about 1.4x each), so near draws go first without breaking up
            // every run of one material.
            const int bucket = static_cast<int>(2 * std::log2(std::max(distance, 1.0f)));
            int program = kUnlitProgram;
            LightSet set{};
            int n = 0;
            if (IsLit(*m)) {
                n = PickLights(out.viewLights, lights.shadowLight, centre, half, eye, set);
                // A surface seen only dimly (a car's cabin behind its glass) may take fewer lamps, each of
                // which costs every pixel it covers: it keeps the sun and the shadow caster, which come
                // first, and its nearest "_MaxLocalLights" lamps.
                if (const auto cap = m->floats().find("_MaxLocalLights"); cap != m->floats().end()) {
                    int first = 0;
                    while (first < n && (set[first]->light == lights.shadowLight ||
                                         set[first]->light->type == LightType::Directional))
                        ++first;
                    n = std::min(n, first + static_cast<int>(std::clamp(cap->second, 0.0f, float(kMaxLights))));
                }
                const bool shadowed =
                    lights.shadowLight && r->receiveShadows && n > 0 && set[0]->light == lights.shadowLight;
                program = LitLightsFor(n) * kLitPerCount + (shadowed ? kLitShadow : 0);
            }
            items.push_back({r, m, model, normalMat, first, count, centre, radius, distance, program, set, n,
                             bucket, BlendOf(*m), root});
        }
    }
    // Opaque: near to far by coarse buckets (what is in front hides the rest before it is shaded),
    // within a bucket by program, then material, then mesh, so state changes stay few. Blended ones
    // after them by blend mode, then back to front.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.blend != b.blend) return a.blend < b.blend;
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.blend != Blend::Opaque) return a.distance > b.distance;
        if (a.depthBucket != b.depthBucket) return a.depthBucket < b.depthBucket;
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return a.material < b.material;
        return a.renderer->mesh.get() < b.renderer->mesh.get();
    });
    out.opaqueCount = static_cast<size_t>(
        std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.blend != Blend::Opaque; }) -
        items.begin());
}

void DrawListBuilder::CollectProjectors(Scene& scene, DrawList& out) {
    const CameraView& v = out.view;
    for (Projector* pj : scene.FindComponents<Projector>()) {
        if (!pj->material) continue;
        const Transform& t = *pj->transform;
        const float half = std::max(pj->orthographicSize, 0.01f);
        ProjectorItem p{};
        p.projector = pj;
        p.projection = Ortho(half * pj->aspectRatio, half, pj->nearClipPlane, pj->farClipPlane) *
                       View(t.position(), t.rotation());
        const Vec3 centre = t.position() + t.forward() * ((pj->nearClipPlane + pj->farClipPlane) * 0.5f);
        const float reach = std::sqrt(half * half * (1 + pj->aspectRatio * pj->aspectRatio)) +
                            (pj->farClipPlane - pj->nearClipPlane) * 0.5f;
        // Receivers are drawn again only inside the pixels the projector's box covers: a blob under
        // the car must not shade the whole ground a second time.
        std::array<Vec3, 8> box;
        for (int k = 0; k < 8; ++k)
            box[k] = t.position() + t.right() * (k & 1 ? half * pj->aspectRatio : -half * pj->aspectRatio) +
                     t.up() * (k & 2 ? half : -half) +
                     t.forward() * (k & 4 ? pj->farClipPlane : pj->nearClipPlane);
        if (!ScreenRect(v.viewProj, box, v.width, v.height, p.scissor)) continue;
        p.blend = pj->material->shader == "Additive" ? Blend::Additive : Blend::Darken;
        // The object carrying the projector (the car) does not receive its own blob.
        const Transform* own = RootOf(t);
        p.firstReceiver = static_cast<unsigned>(out.receivers.size());
        for (size_t i = 0; i < out.opaqueCount; ++i) {
            const DrawItem& it = out.items[i];
            if (it.root == own) continue;
            if (Vec3::Distance(it.centre, centre) > it.radius + reach) continue;
            out.receivers.push_back(static_cast<unsigned>(i));
        }
        p.receiverCount = static_cast<unsigned>(out.receivers.size()) - p.firstReceiver;
        out.projectors.push_back(p);
    }
}

void DrawListBuilder::CollectOverlays(Scene& scene, DrawList& out) {
    for (SkidMarks* s : scene.FindComponents<SkidMarks>())
        if (s->material && !s->marks().empty()) out.skidMarks.push_back(s);
    for (ParticleSystem* ps : scene.FindComponents<ParticleSystem>())
        if (!ps->particles().empty()) out.particles.push_back(ps);
    const Camera& cam = *out.view.camera;
    const Vec3 eye = out.view.eye;
    for (LensFlare* f : scene.FindComponents<LensFlare>()) {
        if (f->brightness <= 0.001f) continue;
        if (!InLayerMask(cam.cullingMask, f->gameObject->layer)) continue;
        Vec3 p = f->transform->position();
        const Vec3 toEye = eye - p;
        const float d = toEye.Magnitude();
        if (d < 1e-3f) continue;
        // A lamp's glass faces out sideways or down: seen steeply from above (the top camera) its
        // housing hides the glow, which would otherwise cover the car as a white disc.
        const float fromAbove = mathf::Clamp01((toEye.y / d - 0.45f) / 0.35f);
        if (fromAbove >= 1) continue;
        p += toEye * (std::min(0.4f, d * 0.5f) / d);
        out.flares.push_back(
            {p, f->color, mathf::Clamp(0.06f * f->brightness, 0.0f, 0.6f) * (1 - fromAbove * fromAbove)});
    }
}

}  // namespace nl
