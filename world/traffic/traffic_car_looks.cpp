#include "world/traffic/traffic_car_looks.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "car/car_meshes.h"
#include "car/mesh_pieces.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace nl {

namespace {

// Vertex tones of the body's parts under the paint: the paint itself white, glass, trim and wheels
// dark enough that the paint's colour hardly shows in them.
constexpr Color kGlassTone{0.05f, 0.06f, 0.08f, 1}, kTrimTone{0.05f, 0.05f, 0.055f, 1};
constexpr Color kTyre{0.035f, 0.035f, 0.035f, 1}, kRim{0.3f, 0.3f, 0.32f, 1};
// Lamp tones under the white emissive material: head lamps a warm white, tail lamps a dim red at
// night, lit red while braking, amber indicators.
constexpr Color kHeadGlow{1, 0.95f, 0.82f, 1}, kTailGlow{0.3f, 0.02f, 0.015f, 1};
constexpr Color kBrakeGlow{1, 0.2f, 0.1f, 1}, kAmber{1, 0.55f, 0.08f, 1};
// Between the wheel's centre plane and the body's side, as the road cars stand on their track.
constexpr float kWheelInset = 0.11f;

// Appends the triangles of in's sub-mesh `part` to out, their vertices moved by the pose and their
// tones times tint.
void AppendPart(Mesh& out, const Mesh& in, size_t part, const Color& tint, const Vec3& offset = {},
                const Quat& rotation = {}) {
    const unsigned first = in.subMeshes.empty() ? 0 : in.subMeshes[part].first;
    const unsigned count =
        in.subMeshes.empty() ? static_cast<unsigned>(in.indices.size()) : in.subMeshes[part].count;
    std::unordered_map<unsigned, unsigned> moved;
    out.colors.resize(out.vertices.size(), Color::White());
    for (unsigned k = first; k < first + count; ++k) {
        const unsigned v = in.indices[k];
        auto [it, added] = moved.try_emplace(v, static_cast<unsigned>(out.vertices.size()));
        if (added) {
            out.vertices.push_back(offset + rotation * in.vertices[v]);
            out.normals.push_back(rotation * (v < in.normals.size() ? in.normals[v] : Vec3::Up()));
            out.uvs.push_back(v < in.uvs.size() ? in.uvs[v] : Vec2{});
            const Color c = v < in.colors.size() ? in.colors[v] : Color::White();
            out.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, 1});
        }
        out.indices.push_back(it->second);
    }
}

void AppendAll(Mesh& out, const Mesh& in, const Color& tint, const Vec3& offset = {},
               const Quat& rotation = {}) {
    const size_t parts = std::max<size_t>(1, in.subMeshes.size());
    for (size_t p = 0; p < parts; ++p) AppendPart(out, in, p, tint, offset, rotation);
}

// Amber lenses under the outer end of the head and tail lamps on the -x (left) or +x side.
std::shared_ptr<Mesh> IndicatorMesh(const CarBodyShape& s, float side) {
    auto m = std::make_shared<Mesh>();
    m->name = side < 0 ? "TrafficIndicatorLeft" : "TrafficIndicatorRight";
    for (const LampLens& l : {HeadLampLens(s), TailLampLens(s)}) {
        const float out = l.z > 0 ? 1.0f : -1.0f;
        float y1 = l.y0 - kLampBezel - 0.006f, y0 = y1 - 0.045f;
        float face = l.z;
        if (y0 < s.groundClearance + 0.02f) {
            // No room under the lamp: the lamp's outer end blinks instead.
            y0 = l.y0, y1 = l.y1, face = l.z + out * 0.003f;
        }
        const float x1 = l.x1 + kLampBezel * 0.5f, x0 = x1 - 0.09f;
        const std::size_t first = m->vertices.size();
        AddBlock(*m, Vec3{side > 0 ? x0 : -x1, y0, std::min(face, face - out * 0.03f)},
                 Vec3{side > 0 ? x1 : -x0, y1, std::max(face, face - out * 0.03f)});
        Tint(*m, first, kAmber);
    }
    return m;
}

TrafficBody BuildTrafficBody(const std::string& carID) {
    TrafficBody t;
    t.carID = carID;
    const CarBodyShape s = LoadCarBodyShape(carID);
    t.length = s.length;
    const std::shared_ptr<Mesh> full = BuildCarBodyMesh(s);
    auto body = std::make_shared<Mesh>();
    body->name = "TrafficBody" + carID;
    for (size_t p = 0; p < full->subMeshes.size(); ++p) {
        switch (p) {
            case kWindows:
            case kSideBackWindows:
                AppendPart(*body, *full, p, kGlassTone);
                break;
            case kTrim:
                AppendPart(*body, *full, p, kTrimTone);
                break;
            case kTailLights:
            case kHeadLamps:
                break;  // the lamps' own sub-mesh, below
            default:
                AppendPart(*body, *full, p, Color::White());
        }
    }
    // Wheels standing in their arches: a tyre and a plain disc of a rim, few sides each (the wheels
    // are a small part of a car seen in traffic, and every vertex is shaded on the game's thread).
    const float r = s.wheelbase > 0 ? s.wheelRadius : 0.32f, base = s.wheelbase > 0 ? s.wheelbase : s.length * 0.6f;
    const std::shared_ptr<Mesh> tyre = Mesh::Cylinder(r, 0.22f, 12);
    const std::shared_ptr<Mesh> rim = Mesh::Cylinder(r * 0.64f, 0.23f, 8);
    for (float z : {base * 0.5f, -base * 0.5f})
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 at{side * (s.width * 0.5f - kWheelInset), r, z};
            AppendAll(*body, *tyre, kTyre, at);
            AppendAll(*body, *rim, kRim, at);
        }
    const unsigned bodyCount = static_cast<unsigned>(body->indices.size());
    AppendPart(*body, *full, kHeadLamps, kHeadGlow);
    AppendPart(*body, *full, kTailLights, kTailGlow);
    body->subMeshes = {{0, bodyCount}, {bodyCount, static_cast<unsigned>(body->indices.size()) - bodyCount}};
    t.body = body;

    auto brake = std::make_shared<Mesh>();
    brake->name = "TrafficBrake" + carID;
    AppendPart(*brake, *full, kTailLights, kBrakeGlow, {0, 0, -0.004f});
    t.brake = brake;
    t.indicators[0] = IndicatorMesh(s, -1);
    t.indicators[1] = IndicatorMesh(s, 1);
    const LampLens head = HeadLampLens(s);
    t.headLamps = {0, (head.y0 + head.y1) * 0.5f, head.z + 0.05f};
    return t;
}

std::shared_ptr<Material> Glow(const char* name, float intensity) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = "Emissive";
    m->SetFloat("_Intensity", intensity);
    return m;
}

const std::shared_ptr<Material>& LampMaterial() {
    static const std::shared_ptr<Material> m = Glow("TrafficLamps", 1.8f);
    return m;
}
const std::shared_ptr<Material>& BrakeMaterial() {
    static const std::shared_ptr<Material> m = Glow("TrafficBrakeLamps", 2.6f);
    return m;
}
const std::shared_ptr<Material>& IndicatorMaterial() {
    static const std::shared_ptr<Material> m = Glow("TrafficIndicators", 2.4f);
    return m;
}

SceneObject* LampChild(SceneObject* car, const char* name, std::shared_ptr<Mesh> mesh,
                       const std::shared_ptr<Material>& material) {
    SceneObject* o = car->scene().CreateObject(name, car);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = {material};
    r->castShadows = false;
    r->receiveShadows = false;
    o->SetActive(false);
    return o;
}

}  // namespace

const TrafficBody& TrafficBodyOf(const std::string& carID) {
    static std::map<std::string, TrafficBody> bodies;
    auto it = bodies.find(carID);
    if (it == bodies.end()) it = bodies.emplace(carID, BuildTrafficBody(carID)).first;
    return it->second;
}

const std::vector<std::shared_ptr<Material>>& TrafficPaints() {
    static const std::vector<std::shared_ptr<Material>> paints = [] {
        // Everyday paints: reds, blues, silver, black, green, ochre, grey, white.
        const Color colours[] = {{0.6f, 0.08f, 0.06f, 1},  {0.1f, 0.2f, 0.5f, 1},   {0.75f, 0.75f, 0.72f, 1},
                                 {0.08f, 0.08f, 0.09f, 1}, {0.2f, 0.35f, 0.2f, 1},  {0.7f, 0.55f, 0.1f, 1},
                                 {0.35f, 0.35f, 0.38f, 1}, {0.88f, 0.88f, 0.86f, 1}};
        std::vector<std::shared_ptr<Material>> out;
        for (const Color& c : colours) {
            auto m = std::make_shared<Material>();
            m->name = "TrafficPaint";
            m->shader = "Standard";
            m->SetColor(c);
            m->SetFloat("_Glossiness", 0.75f);
            m->SetFloat("_Metallic", 0.1f);
            out.push_back(m);
        }
        return out;
    }();
    return paints;
}

TrafficLookChoice TrafficLookFor(int index, int models, int paints) {
    if (models <= 0 || paints <= 0 || index < 0) return {};
    // The models in turn; each round of them moves the paints on by three, so neighbours differ in
    // both and a model comes in many paints.
    return {index % models, (index / models * 3 + index) % paints};
}

TrafficLamps DressTrafficCar(SceneObject* car, const std::string& carID,
                             const std::shared_ptr<Material>& paint) {
    const TrafficBody& body = TrafficBodyOf(carID);
    auto* r = car->AddComponent<MeshRenderer>();
    r->mesh = body.body;
    r->materials = {paint, LampMaterial()};
    r->castShadows = false;
    TrafficLamps lamps;
    lamps.brake = LampChild(car, "BrakeLamps", body.brake, BrakeMaterial());
    lamps.indicators[0] = LampChild(car, "IndicatorLeft", body.indicators[0], IndicatorMaterial());
    lamps.indicators[1] = LampChild(car, "IndicatorRight", body.indicators[1], IndicatorMaterial());
    // The head lamps' light: a short cone down onto the road ahead, switched on for the cars nearest
    // the player only.
    SceneObject* head = car->scene().CreateObject("HeadLight", car);
    head->transform.SetLocalPosition(body.headLamps);
    head->transform.SetLocalEulerAngles({12, 0, 0});
    auto* light = head->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = {1, 0.93f, 0.8f, 1};
    light->intensity = 2.6f;
    light->range = 28;
    light->spotAngle = 70;
    light->SetEnabled(false);
    lamps.headLight = light;
    return lamps;
}

}  // namespace nl
