/*
 * Assembles a fixed demonstration scene out of primitive meshes, a few shared materials and
 * hand-placed lights. Make and Part produce the materials and the mesh objects, and the build
 * function hangs the car's pieces under one parent so they move together. Labels for the three
 * finish spheres are placed through the camera, so the camera is set up before them. The returned
 * struct gives callers the objects they may want to move or inspect.
 */
#include "engine/render/render_showcase.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/skid_marks.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

namespace {

// Wraps the settings every material here needs; extra ones such as _Intensity are set by the
// caller on the returned material.
std::shared_ptr<Material> Make(const char* name, const char* shader, Color c, float metallic, float gloss) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    // Blended shaders get queue 3000 and the rest keep the material's default. The names are
    // compared as std::string because == on two char pointers would compare addresses.
    if (std::string(shader) == "Transparent" || std::string(shader) == "Additive") m->renderQueue = 3000;
    m->SetColor(c);
    m->SetFloat("_Metallic", metallic);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The position is local to the parent, or to the scene when parent is null. Passing the same
// material to several parts shares it, so a later change to it shows on all of them.
SceneObject* Part(Scene& s, const char* name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> mat, Vec3 pos) {
    SceneObject* o = s.CreateObject(name, parent);
    o->transform.SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetMaterial(std::move(mat));
    return o;
}

// Keeps a label on screen under a point of the world, as the camera sees it.
class WorldLabel : public Component {
public:
    Vec3 world;
    float lift = 0;  // virtual units above the point (below when negative)
    // A plain pointer that owns nothing: the camera has to outlive this label or be cleared here
    // first.
    Camera* camera = nullptr;
    void LateUpdate() override {
        auto* label = gameObject->GetComponent<UiLabel>();
        if (!label || !camera) return;
        const Vec3 px = camera->WorldToScreenPoint(world);
        const float scale = UiScaler::scale();
        label->anchor = {0, 0};
        // Pixels are divided by the UI scale before lift is added, so lift stays in virtual units:
        // at scale 2, pixel 300 with a lift of 24 lands at 174.
        label->offset = {px.x / scale, px.y / scale + lift};
        // A point behind the camera still projects to some pixel, so the label is faded out there;
        // it stays active and shows again once the point is in front.
        label->alpha = px.z > 0 ? 1.0f : 0.0f;
    }
};

}  // namespace

// The scene objects come back as plain pointers into s, while paint is a shared pointer that keeps
// the material alive by itself.
RenderShowcase BuildRenderShowcase(Scene& s) {
    RenderShowcase out;
    auto asphalt = Make("Asphalt", "Standard", {0.16f, 0.16f, 0.18f, 1}, 0, 0.3f);
    out.ground = Part(s, "Ground", nullptr, Mesh::Plane(200, 200, 20), asphalt, {});
    out.ground->GetComponent<MeshRenderer>()->castShadows = false;

    SceneObject* moon = s.CreateObject("Moon");
    moon->transform.SetRotation(Quat::LookRotation(Vec3{0.4f, -0.8f, 0.45f}.Normalized()));
    auto* ml = moon->AddComponent<Light>();
    ml->type = LightType::Directional;
    ml->color = {0.55f, 0.62f, 0.9f, 1};
    ml->intensity = 0.9f;
    ml->shadows = true;

    // Street lamps along the road: poles, glowing bulbs, warm point lights and their flares.
    auto pole = Make("Pole", "Standard", {0.3f, 0.3f, 0.32f, 1}, 0.8f, 0.5f);
    auto bulb = Make("Bulb", "Emissive", {1.0f, 0.85f, 0.55f, 1}, 0, 0);
    bulb->SetFloat("_Intensity", 1.5f);
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the side and the integer division picks the row: lamps 0 and 1 stand
        // at z = -4, lamps 2 and 3 at z = 6, with x = 5.5 for even and -7 for odd.
        Vec3 base{i % 2 ? -7.0f : 5.5f, 0, -4.0f + 10.0f * (i / 2)};
        Part(s, "Pole", nullptr, Mesh::Box({0.15f, 5, 0.15f}), pole, base + Vec3{0, 2.5f, 0});
        SceneObject* lamp = Part(s, "Lamp", nullptr, Mesh::Sphere(0.25f, 12), bulb, base + Vec3{0, 5.1f, 0});
        // The light sits on the bulb's own object, so light, flare and sphere share one position.
        // Its type stays at the default, Point.
        auto* l = lamp->AddComponent<Light>();
        l->color = {1.0f, 0.8f, 0.55f, 1};
        l->intensity = 1.6f;
        l->range = 16;
        lamp->AddComponent<LensFlare>()->color = {1.0f, 0.85f, 0.6f, 1};
    }

    // The car: a body, a cabin, a chrome bumper, four wheels, lamps, blob shadow and exhaust.
    SceneObject* car = s.CreateObject("Car");
    car->tag = "Player";
    out.car = car;
    out.paint = Make("Paint", "Standard", {0.8f, 0.06f, 0.05f, 1}, 0.3f, 0.85f);
    auto glass = Make("Glass", "Transparent", {0.05f, 0.07f, 0.1f, 0.85f}, 0, 0.95f);
    auto chrome = Make("Chrome", "Standard", {0.9f, 0.9f, 0.92f, 1}, 1, 0.97f);
    auto rubber = Make("Rubber", "Standard", {0.04f, 0.04f, 0.04f, 1}, 0, 0.15f);
    auto head = Make("HeadLamp", "Emissive", {1, 0.95f, 0.85f, 1}, 0, 0);
    head->SetFloat("_Intensity", 2);
    auto brake = Make("BrakeLamp", "Emissive", {1, 0.05f, 0.02f, 1}, 0, 0);
    brake->SetFloat("_Intensity", 1);
    Part(s, "Body", car, Mesh::Box({1.8f, 0.6f, 4.2f}), out.paint, {0, 0.7f, 0});
    Part(s, "Hood", car, Mesh::Box({1.7f, 0.08f, 1.2f}), out.paint, {0, 1.03f, 1.3f});
    Part(s, "Cabin", car, Mesh::Box({1.5f, 0.5f, 2.0f}), glass, {0, 1.25f, -0.3f});
    Part(s, "Bumper", car, Mesh::Box({1.85f, 0.18f, 0.12f}), chrome, {0, 0.5f, 2.12f});
    for (float x : {-0.62f, 0.62f}) {
        Part(s, "HeadLamp", car, Mesh::Box({0.35f, 0.12f, 0.05f}), head, {x, 0.8f, 2.11f});
        Part(s, "BrakeLamp", car, Mesh::Box({0.35f, 0.12f, 0.05f}), brake, {x, 0.8f, -2.11f});
    }
    for (int i = 0; i < 4; ++i) {
        // Odd wheels take the positive x side and the first two the front axle. The height of 0.36
        // equals the wheel radius, so the tyres just touch the ground at y = 0.
        Vec3 p{i % 2 ? 0.86f : -0.86f, 0.36f, i < 2 ? 1.35f : -1.35f};
        Part(s, "Wheel", car, Mesh::Cylinder(0.36f, 0.28f, 20), rubber, p);
        // The rim is narrower than the tyre but 0.02 longer along the axle, so it shows at both
        // ends instead of being buried inside the rubber.
        Part(s, "Rim", car, Mesh::Cylinder(0.22f, 0.3f, 16), chrome, p);
    }
    SceneObject* headLight = s.CreateObject("HeadLight", car);
    headLight->transform.SetLocalPosition({0, 0.8f, 2.2f});
    headLight->transform.SetLocalRotation(Quat::Euler(10, 0, 0));
    auto* hl = headLight->AddComponent<Light>();
    hl->type = LightType::Spot;
    hl->range = 30;
    hl->spotAngle = 60;
    hl->intensity = 2.5f;
    hl->color = {1, 0.95f, 0.85f, 1};
    SceneObject* shadow = s.CreateObject("Shadow", car);
    shadow->transform.SetLocalPosition({0, 2, 0});
    // Looking straight down runs parallel to world up, so the car's forward is given as the up
    // direction; that also lines the projection's height up with the car's length.
    shadow->transform.SetLocalRotation(Quat::LookRotation(Vec3::Down(), Vec3::Forward()));
    auto* pj = shadow->AddComponent<Projector>();
    pj->orthographicSize = 2.6f;
    pj->aspectRatio = 0.6f;
    // From a height of 2 the projection reaches 3 units down, past the ground at y = 0.
    pj->farClipPlane = 3;
    pj->material = Make("BlobShadow", "Transparent", {0, 0, 0, 0.85f}, 0, 0);
    SceneObject* exhaust = s.CreateObject("Exhaust", car);
    exhaust->transform.SetLocalPosition({0.5f, 0.35f, -2.2f});
    exhaust->transform.SetLocalRotation(Quat::LookRotation(Vec3::Back()));
    auto* ps = exhaust->AddComponent<ParticleSystem>();
    ps->startColor = {0.6f, 0.6f, 0.65f, 0.35f};
    ps->emissionRate = 25;

    auto* skids = s.CreateObject("SkidMarks")->AddComponent<SkidMarks>();
    skids->material = Make("Skid", "Transparent", {0, 0, 0, 0.8f}, 0, 0);
    for (float x : {-0.86f, 0.86f}) {
        // Each mark is handed the index returned for the one before, which links them into a
        // strip. Starting again at -1 for the second side keeps the two strips apart.
        int last = -1;
        for (int k = 0; k < 30; ++k)
            last = skids->AddSkidMark({x + 0.02f * k, 0, -2.0f - 0.3f * k}, Vec3::Up(), 0.8f, last);
    }

    // Three finishes of one grey, lit alike: paint, brushed metal and chrome must look different.
    const Color grey{0.6f, 0.6f, 0.62f, 1};
    // Only metallic and gloss differ between these, so any difference seen on the spheres comes
    // from the shading.
    const std::shared_ptr<Material> finishes[3] = {Make("FinishPaint", "Standard", grey, 0, 0.6f),
                                                   Make("FinishMetal", "Standard", grey, 1, 0.45f),
                                                   Make("FinishChrome", "Standard", grey, 1, 1)};
    // The centres are 1.4 apart at x = 3.6, 5.0 and 6.4, which leaves 0.3 between spheres of
    // radius 0.55; that same radius as height rests them on the ground.
    for (int i = 0; i < 3; ++i)
        out.finishes[i] =
            Part(s, "Finish", nullptr, Mesh::Sphere(0.55f, 24), finishes[i], {3.6f + 1.4f * i, 0.55f, 2.5f});
    SceneObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({-4.5f, 3.0f, 8.5f});
    cam->transform.LookAt({2.0f, 0.6f, 0.5f});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    out.camera = cam;
    // Which finish is which, under each sphere.
    const char* names[3] = {"Paint", "Metal", "Chrome"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = s.CreateObject(std::string(names[i]) + " Label");
        auto* label = o->AddComponent<UiLabel>();
        label->text = names[i];
        label->fontSize = 24;
        label->size = {140, 34};
        auto* follow = o->AddComponent<WorldLabel>();
        // Below, above, below: the spheres stand close on screen, so the names alternate.
        const bool above = i == 1;
        // The point is copied once, from the sphere's top or bottom, so the label follows the
        // camera but not a sphere that is moved later.
        follow->world = out.finishes[i]->transform.position() + Vec3{0, above ? 0.55f : -0.55f, 0};
        follow->lift = above ? 24.0f : -24.0f;
        follow->camera = cam->GetComponent<Camera>();
        // Places the label at once instead of waiting for the first update; world, lift and camera
        // must be set by now, as LateUpdate returns early without a camera.
        follow->LateUpdate();
    }
    SceneObject* fill = s.CreateObject("FinishLight");
    fill->transform.SetPosition({5, 3, 0.5f});
    auto* fl = fill->AddComponent<Light>();
    fl->range = 8;
    fl->intensity = 1.2f;

    return out;
}

}  // namespace nl
