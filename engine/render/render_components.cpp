/*
 * Fills the rendering components from scene content and converts between world points and screen
 * pixels. Each Configure reads its fields by name, and the checked ones raise an error that says
 * where the content is wrong. RenderSettings is static state shared by the whole program and keeps
 * its values until Reset. The camera conversions use the transform and Screen size of the moment,
 * so their results hold only until either changes.
 */
#include "engine/render/render_components.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"

namespace nl {

Color RenderSettings::ambientSky{0.10f, 0.12f, 0.22f, 1};
Color RenderSettings::ambientGround{0.03f, 0.03f, 0.05f, 1};
Color RenderSettings::fogColor{0.02f, 0.02f, 0.05f, 1};
float RenderSettings::fogDensity = 0.004f;
ReflectedEnvironment RenderSettings::environment;

// Repeats the initial values above; change a default in both places, or the look after a reset
// differs from the look at start.
void RenderSettings::Reset() {
    ambientSky = {0.10f, 0.12f, 0.22f, 1};
    ambientGround = {0.03f, 0.03f, 0.05f, 1};
    fogColor = {0.02f, 0.02f, 0.05f, 1};
    fogDensity = 0.004f;
    environment = {};
}

void MeshRenderer::Configure(const ComponentData& d) {
    if (d.Has("mesh")) mesh = Mesh::FromJson(d.json()["mesh"], d.where());
    if (d.Has("material")) SetMaterial(Material::FromField(d, "material"));
    if (d.Has("materials")) {
        const auto& list = d.json()["materials"];
        if (!list.is_array()) d.Fail("materials", "a list of material resource paths");
        // The list replaces the old one, so configuring twice does not double the entries.
        materials.clear();
        for (const auto& m : list) {
            if (!m.is_string()) d.Fail("materials", "a list of material resource paths");
            try {
                materials.push_back(Material::Load(m.get<std::string>()));
            } catch (const ContentError& e) {
                // Load is given only the path, so the component and field are added here.
                throw ContentError(d.where() + ": field \"materials\": " + e.what());
            }
        }
    }
    d.Read("castShadows", castShadows);
    d.Read("receiveShadows", receiveShadows);
}

void Light::Configure(const ComponentData& d) {
    // "type" names the component itself in content, so the kind of light has its own field.
    if (d.Has("lightType")) {
        std::string t;
        d.Read("lightType", t);
        // The match is exact: "point" in lower case is an error, not a fallback.
        if (t == "Directional")
            type = LightType::Directional;
        else if (t == "Point")
            type = LightType::Point;
        else if (t == "Spot")
            type = LightType::Spot;
        else
            d.Fail("lightType", "\"Directional\", \"Point\" or \"Spot\"");
    }
    d.Read("color", color);
    d.Read("intensity", intensity);
    d.Read("range", range);
    d.Read("spotAngle", spotAngle);
    d.Read("shadows", shadows);
}

// The first camera tagged MainCamera wins, else the first one found. Null without a scene or
// camera, so callers must check.
Camera* Camera::main() {
    Scene* s = SceneManager::current();
    if (!s) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : s->FindComponents<Camera>()) {
        if (c->gameObject->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

namespace {

float Aspect(const Camera& c) { return Screen::aspect(); }

}  // namespace

// Pixels count from the bottom left and z is the distance along the view axis. With a 90 degree
// field of view on 1280 x 720, a point 5 up and 10 ahead gives ny 0.5 and lands at 640, 540.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 p = transform->rotation().Inverse() * (world - transform->position());
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    float nx, ny;
    if (orthographic) {
        nx = p.x / (orthographicSize * Aspect(*this));
        ny = p.y / orthographicSize;
    } else {
        const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // Behind the eye the division flips the point; z keeps the sign so callers can tell.
        const float z = std::fabs(p.z) > 1e-6f ? p.z : 1e-6f;
        nx = p.x / (z * t * Aspect(*this));
        ny = p.y / (z * t);
    }
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, p.z};
}

// The inverse of WorldToScreenPoint. Screen sizes below 1 are raised to 1 to avoid dividing by
// zero. Orthographic rays run parallel and start in the camera's own plane, not at the near plane.
void Camera::ScreenPointToRay(const Vec2& pixel, Vec3& origin, Vec3& direction) const {
    const float w = static_cast<float>(std::max(Screen::width, 1)),
                h = static_cast<float>(std::max(Screen::height, 1));
    const float nx = pixel.x / w * 2 - 1, ny = pixel.y / h * 2 - 1;
    const Quat r = transform->rotation();
    if (orthographic) {
        origin =
            transform->position() + r * Vec3{nx * orthographicSize * Aspect(*this), ny * orthographicSize, 0};
        direction = r * Vec3::Forward();
        return;
    }
    const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vec3 local{nx * t * Aspect(*this), ny * t, 1};
    direction = (r * local).Normalized();
    // The near distance is measured along the view axis, so a slanted ray must go further: at a
    // cosine of 0.5, a near plane of 0.3 is reached after 0.6. The cosine stays positive because
    // local.z is 1.
    origin =
        transform->position() + direction * (nearClipPlane / Vec3::Dot(local.Normalized(), Vec3::Forward()));
}

void Camera::Configure(const ComponentData& d) {
    d.Read("fieldOfView", fieldOfView);
    d.Read("nearClipPlane", nearClipPlane);
    d.Read("farClipPlane", farClipPlane);
    if (d.Has("cullingMask")) {
        // A mask number, or a list of layer numbers.
        const auto& m = d.json()["cullingMask"];
        if (m.is_array()) {
            // Starts from nothing so that only listed layers remain: [0, 3] gives 9, and an empty
            // list gives a mask of no layers.
            cullingMask = 0;
            for (const auto& l : m) {
                int layer = -1;
                if (!l.is_number_integer() || !ContentNumber(l, layer) || layer < 0 || layer > 31)
                    d.Fail("cullingMask", "a mask or a list of layers 0 to 31");
                cullingMask |= 1u << layer;
            }
        } else if (m.is_number_integer()) {
            // A mask is 32 bits; -1 (every layer) is written as a signed number.
            int64_t mask = 0;
            if (!ContentNumber(m, mask) || mask < INT32_MIN || mask > UINT32_MAX)
                d.Fail("cullingMask", "a mask or a list of layers 0 to 31");
            // Negative numbers wrap to their 32-bit pattern: -1 sets all bits, -2 all but layer 0.
            cullingMask = static_cast<unsigned>(static_cast<uint32_t>(mask));
        } else {
            d.Fail("cullingMask", "a mask or a list of layers 0 to 31");
        }
    }
    d.Read("depth", depth);
    d.Read("orthographic", orthographic);
    d.Read("orthographicSize", orthographicSize);
    d.Read("backgroundColor", backgroundColor);
    d.Read("renderToTexture", renderToTexture);
    d.Read("targetScale", targetScale);
    // Checked after both reads, so content that sets one plane is tested against the other's
    // current value.
    if (nearClipPlane <= 0 || farClipPlane <= nearClipPlane)
        throw ContentError(d.where() + ": camera planes must satisfy 0 < nearClipPlane < farClipPlane");
}

void LensFlare::Configure(const ComponentData& d) {
    d.Read("brightness", brightness);
    d.Read("color", color);
    d.Read("fadeSpeed", fadeSpeed);
}

void Projector::Configure(const ComponentData& d) {
    d.Read("orthographic", orthographic);
    d.Read("orthographicSize", orthographicSize);
    d.Read("nearClipPlane", nearClipPlane);
    d.Read("farClipPlane", farClipPlane);
    d.Read("aspectRatio", aspectRatio);
    // Without the field the projector keeps the material it has.
    if (auto m = Material::FromField(d, "material")) material = m;
}

void BlurEffect::Configure(const ComponentData& d) {
    d.Read("blurSize", blurSize);
    d.Read("iterations", iterations);
}

void MotionBlurEffect::Configure(const ComponentData& d) { d.Read("amount", amount); }

void AmbientOcclusionEffect::Configure(const ComponentData& d) { d.Read("intensity", intensity); }

}  // namespace nl
