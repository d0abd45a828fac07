// The garage scene: a dark showroom with a glossy floor (its light baked), a turntable under the car, a
// key light that casts the car's shadow, rim lights, the camera rig the menus move, the widgets and the
// music.
#include "garage/garage_scene.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/main_garage_manager.h"
#include "garage/map_keeper.h"
#include "garage/menus/settings_menu.h"
#include "garage/showroom_floor.h"
#include "garage/showroom_light.h"

namespace nl {

using namespace garage_ui;

namespace {

// Makes a fresh material on each call. Only the two blended shaders move to render queue 3000; the
// Standard, Unlit and Emissive surfaces used here keep the material's default queue.
std::shared_ptr<Material> Surface(const char* name, Color c, float metallic, float gloss, const char* shader = "Standard") {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    if (std::string(shader) == "Additive" || std::string(shader) == "Transparent") m->renderQueue = 3000;
    m->SetColor(c);
    m->SetFloat("_Metallic", metallic);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Makes one drawn piece; `at` is in the parent's space. Mesh and material are taken by value and
// moved on, so a caller that passes `wall` four times keeps its own reference and the four walls
// share one material. Shadows stay off unless asked for, and no call here asks.
SceneObject* Part(Scene& s, const char* name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> m, Vec3 at, bool shadows = false) {
    SceneObject* o = s.CreateObject(name, parent);
    o->transform.SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetMaterial(std::move(m));
    r->castShadows = shadows;
    return o;
}

// Folds a strength into the colour itself and fixes alpha at 1. Results may pass 1: the strips'
// red of 0.75 at intensity 2.2 becomes 1.65.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Places the light in world space on an object without a parent, so each lamp is a scene root that
// BuildGarageScene must activate. Range says nothing for the directional key light, which passes
// 0.
Light* Lamp(Scene& s, const char* name, LightType type, Vec3 at, Vec3 euler, Color c, float intensity, float range,
            float angle = 60) {
    SceneObject* o = s.CreateObject(name);
    o->transform.SetPosition(at);
    o->transform.SetEulerAngles(euler);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->color = c;
    l->intensity = intensity;
    l->range = range;
    l->spotAngle = angle;
    return l;
}

// The room and its lights; returns the car's spawn point on the turntable.
SceneObject* BuildRoom(Scene& s, MainGarageManager& mg) {
    // The bake below reads the ambient colour from RenderSettings, so whatever sets up the
    // showroom's light has to run before it.
    LightShowroom(s);

    const Color floorColor{0.11f, 0.115f, 0.13f, 1};
    const float floorMetallic = 0.2f;
    // White and unlit, so the baked picture shows unchanged. The floor's real colour goes into the
    // bake through look.base instead; tinting here too would apply it twice.
    auto floor = Surface("GarageFloor", {1, 1, 1, 1}, 0, 0, "Unlit");
    auto wall = Surface("GarageWall", {0.075f, 0.082f, 0.105f, 1}, 0, 0.3f, "Unlit");
    auto plinth = Surface("GaragePlatform", {0.2f, 0.21f, 0.24f, 1}, 0.6f, 0.7f);
    auto ring = Surface("GaragePlatformRing", {1.0f, 0.55f, 0.15f, 1}, 0, 0.5f, "Emissive");
    ring->SetFloat("_Intensity", 1.6f);
    auto strip = Surface("GarageLightStrip", {0.75f, 0.85f, 1.0f, 1}, 0, 0.5f, "Emissive");
    strip->SetFloat("_Intensity", 2.2f);

    // Key light from high front-left with the shadow and two cool rims behind; the rims' reach ends
    // near the turntable.
    mg.directionalLight =
        Lamp(s, "KeyLight", LightType::Directional, {0, 8, 0}, {58, 35, 0}, {1, 0.96f, 0.9f, 1}, 0.85f, 0);
    // Holds only until MainGarageManager::Awake, which turns the key light's shadows off again.
    mg.directionalLight->shadows = true;
    Light* rims[] = {
        Lamp(s, "RimLeft", LightType::Point, {-3, 1.9f, 3.2f}, {}, {0.45f, 0.65f, 1.0f, 1}, 2.6f, 5),
        Lamp(s, "RimRight", LightType::Point, {3, 1.9f, 3.2f}, {}, {0.45f, 0.65f, 1.0f, 1}, 2.6f, 5)};

    SceneObject* room = s.CreateObject("Showroom");
    // The floor of the room with the room's light baked into its picture (showroom_floor.h), drawn unlit
    // in one draw; it takes no shadow (the car's falls on the turntable).
    const float top = 0.12f, ringRadius = 3.16f;
    // The lights are copied into `look` as they stand now. Moving or recolouring a lamp after the
    // bake changes the car and turntable but not the floor, so lamps must have their final values
    // before this point.
    ShowroomFloorLook look;
    // The metallic share is taken out of the diffuse colour: with 0.2 metallic, red becomes 0.11 *
    // 0.8 = 0.088.
    look.base = Scaled(floorColor, 1 - floorMetallic);
    look.ambient = RenderSettings::ambientSky;
    look.keyDirection = mg.directionalLight->gameObject->transform.forward();
    look.key = Scaled(mg.directionalLight->color, mg.directionalLight->intensity);
    for (Light* l : rims)
        look.lamps.push_back({l->gameObject->transform.position(), Scaled(l->color, l->intensity), l->range});
    // The same constant sizes the ring mesh below, which keeps the baked glow in line with the
    // visible edge.
    look.ringRadius = ringRadius;
    look.ring = Scaled(ring->color(), ring->GetFloat("_Intensity"));
    // The inner face of the walls: they are centred at 12 and 0.4 thick, so they end at 12 - 0.2 =
    // 11.8. Move the walls and this must follow.
    look.wallHalf = 11.8f;
    look.wallStrip = Scaled(strip->color(), strip->GetFloat("_Intensity"));
    SceneObject* ground = s.CreateObject("Floor", room);
    auto* deckCollider = ground->AddComponent<BoxCollider>();
    deckCollider->size = {24, 0.2f, 24};
    // Half the thickness below zero, which puts the collider's top at y = 0, level with the drawn
    // floor.
    deckCollider->center = {0, -0.1f, 0};
    floor->SetTexture("_MainTex", BakedShowroomFloorLight(look, 24, 256));
    Part(s, "FloorSurface", ground, Mesh::Plane(24, 24, 1), floor, {})
        ->GetComponent<MeshRenderer>()
        ->receiveShadows = false;
    // The walls take no lamp light: dark panels lit by their own strips.
    Part(s, "BackWall", room, Mesh::Box({24, 8, 0.4f}), wall, {0, 4, 12});
    Part(s, "LeftWall", room, Mesh::Box({0.4f, 8, 24}), wall, {-12, 4, 0});
    Part(s, "RightWall", room, Mesh::Box({0.4f, 8, 24}), wall, {12, 4, 0});
    Part(s, "FrontWall", room, Mesh::Box({24, 8, 0.4f}), wall, {0, 4, -12});
    for (int i = 0; i < 5; ++i) {
        // Gives x = -8, -4, 0, 4 and 8.
        const float x = -8 + i * 4.0f;
        Part(s, "CeilingStrip", room, Mesh::Box({0.25f, 0.06f, 14}), strip, {x, 6.5f, 0});
    }
    // At 11.7 and 0.05 thick the strips reach 11.725, clear of the wall face at 11.8, so the two
    // never share a plane and flicker.
    for (float z : {-11.7f, 11.7f}) Part(s, "WallStrip", room, Mesh::Box({22, 0.08f, 0.05f}), strip, {0, 0.6f, z});
    for (float x : {-11.7f, 11.7f}) Part(s, "WallStrip", room, Mesh::Box({0.05f, 0.08f, 22}), strip, {x, 0.6f, 0});

    // The turntable: a low disc with a glowing edge; the car stands on its top.
    SceneObject* platform = s.CreateObject("Platform", room);
    SceneObject* disc = Part(s, "Disc", platform, Mesh::Cylinder(3.1f, top, 48), plinth, {0, top / 2, 0});
    // Lays the cylinder flat, so its 0.12 of height runs upward from the floor, centred at 0.06.
    disc->transform.SetLocalEulerAngles({0, 0, 90});
    SceneObject* edge =
        Part(s, "Edge", platform, Mesh::Cylinder(ringRadius, 0.03f, 48), ring, {0, 0.015f, 0});
    // Turned like the disc. The ring's radius is 0.06 larger than the disc's 3.1 and it is only
    // 0.03 high, so it shows as a thin band around the foot.
    edge->transform.SetLocalEulerAngles({0, 0, 90});
    auto* deck = platform->AddComponent<BoxCollider>();
    // Shares `top` with the disc and with the car's spawn point, so the collider, the picture and
    // the wheels agree on one height.
    deck->size = {6, top, 6};
    deck->center = {0, top / 2, 0};
    mg.platform = platform;

    // A root of its own: a projector under the car (the blob shadow, the LED glow) falls on everything
    // outside the car's own root, and the turntable is in the room's.
    SceneObject* carPosition = s.CreateObject("CarPosition");
    carPosition->transform.SetPosition({0, top, 0});
    return carPosition;
}

void BuildRig(Scene& s, MainGarageManager& mg) {
    mg.cameraCenter = s.CreateObject("CameraCenter");
    mg.cameraCenter->transform.SetPosition({0, 0.9f, 0});
    mg.cameraCenter->transform.SetEulerAngles({0, -140, 0});
    mg.cameraRotatePivot = s.CreateObject("CameraRotatePivot", mg.cameraCenter);
    mg.cameraAnimPivot = s.CreateObject("CameraAnimPivot", mg.cameraRotatePivot);
    mg.cameraAnimPivot->transform.SetLocalPosition({0, 0.55f, 0});
    mg.myCamera = s.CreateObject("MainCamera", mg.cameraAnimPivot);
    mg.myCamera->transform.SetLocalPosition({0, 0, mg.cameraStartZ});
    mg.myCamera->transform.SetLocalEulerAngles({7, 0, 0});
    mg.mainCamera = mg.myCamera->AddComponent<Camera>();
    mg.mainCamera->fieldOfView = 40;
    mg.mainCamera->farClipPlane = 120;
    mg.mainCamera->backgroundColor = {0.015f, 0.018f, 0.03f, 1};
    mg.blurEffect = mg.myCamera->AddComponent<BlurEffect>();
    mg.blurEffect->SetEnabled(false);
    // SetGraphicsQuality finds this effect by its type and leaves it on only from graphics level 2
    // up.
    mg.myCamera->AddComponent<AmbientOcclusionEffect>();
}

// Returns the label only. It starts empty and is filled by UpdateMainLabels; its depth of 1 draws
// it over the box at 0.
UiLabel* WalletLine(Scene& s, SceneObject* parent, const char* name, float x, const Color& c) {
    Box(s, std::string(name) + "Back", parent, {{1, 1}, {x, -40}, {210, 50}}, kPanel, 0);
    return Text(s, name, parent, "", 28, {{1, 1}, {x, -40}, {190, 50}}, c, 1, 1);
}

// Makes the widgets that stay while menus change. BuildMenus hangs its panels under uiRoot, so
// this has to run first. The callbacks hold `mg` by reference and run only on a click, after Awake
// has registered the operations they name.
void BuildChrome(Scene& s, MainGarageManager& mg) {
    mg.uiRoot = Panel(s, "GarageUi", nullptr);
    mg.topBar = Panel(s, "TopBar", mg.uiRoot);
    Box(s, "TitleBack", mg.topBar, {{0.5f, 1}, {0, -42}, {340, 64}}, kPanel, 0);
    mg.mainTitleLabel = Text(s, "MainTitleLabel", mg.topBar, TextOf{"garage.title.garage"}, 42, {{0.5f, 1}, {0, -42}, {330, 60}}, kText, 0, 1);
    // ChangeTitle fades this object, and a panel is the widget that fades as one.
    mg.mainTitleLabel->gameObject->AddComponent<UiPanel>();
    mg.cashLabel = WalletLine(s, mg.topBar, "CashLabel", -360, {0.55f, 1, 0.6f, 1});
    mg.diamondLabel = WalletLine(s, mg.topBar, "DiamondLabel", -130, {0.5f, 0.85f, 1, 1});
    mg.topLeftButtonsParent = Panel(s, "TopLeftButtonsParent", mg.uiRoot);
    mg.settingsButton = Button(s, "SettingsButton", mg.topLeftButtonsParent, TextOf{"garage.settings"}, {{0, 1}, {130, -40}, {220, 56}},
                               [&mg] { mg.CallOperation("OpenSettings"); }, kButton, 22);
    UiButton* back = Button(s, "BackButtonObject", mg.uiRoot, TextOf{"garage.back"}, {{0, 1}, {130, -108}, {220, 56}},
                            [&mg] { mg.BackButton(); }, kButton, 22, 3);
    mg.backButtonObject = back->gameObject;
    mg.backButtonObject->SetActive(false);
    // A black square of 6000 units, far beyond the 1280x720 layout, covers any screen shape; depth
    // 90 puts it over the chrome's depths of 0 to 4. Covers start inactive: Awake shows one of the
    // first two, LeaveFor shows the last.
    auto cover = [&](const char* name, float alpha) {
        UiSprite* c = Box(s, name, mg.uiRoot, {{0.5f, 0.5f}, {}, {6000, 6000}}, {0, 0, 0, 1}, 90);
        c->alpha = alpha;
        c->gameObject->SetActive(false);
        return c->gameObject;
    };
    mg.fadeStart = cover("FadeStart", 1);
    mg.fadeLoading = cover("FadeLoading", 0.8f);
    mg.fadeClose = cover("FadeClose", 1);
}

// Turns a failed load into a log line and a null clip, so a missing sound does not stop the scene.
// Whoever uses the result must allow for null, as Start does for the intro and the loop.
std::shared_ptr<AudioClip> TryClip(const char* path) {
    try {
        return AudioClip::Load(path);
    } catch (const std::exception& e) {
        LogError(std::string(e.what()) + "; the garage plays without it");
        return nullptr;
    }
}

}  // namespace

// Builds the whole scene with activation held back, because the manager's Awake reads the rig,
// widgets and menus made here. The manager is created first since the helpers store their results
// in it, and BuildMenus comes after BuildChrome, whose uiRoot it needs.
void BuildGarageScene(Scene& s) {
    s.deferActivation++;
    SceneObject* root = s.CreateObject("MainGarageManager");
    auto* mg = root->AddComponent<MainGarageManager>();
    mg->carPosition = BuildRoom(s, *mg);
    BuildRig(s, *mg);
    BuildChrome(s, *mg);
    mg->BuildMenus();
    mg->intro = TryClip("Sounds/MusicIntro.wav");
    mg->loop = TryClip("Sounds/MusicLoop.wav");
    mg->carPurchasedClip = TryClip("Sounds/Purchased.wav");
    mg->upgradeClip = TryClip("Sounds/Upgrade.wav");
    mg->paintClip = TryClip("Sounds/Paint.wav");
    mg->backgroundMusicSource = s.CreateObject("Music", root)->AddComponent<AudioSource>();
    mg->backgroundMusicSource->volume = 0.55f;
    mg->effectAudioSource = s.CreateObject("Effects", root)->AddComponent<AudioSource>();
    mg->clickAudioSource = s.CreateObject("Clicks", root)->AddComponent<AudioSource>();
    // Only clips that loaded are added, so the list holds no null and may be empty.
    for (const char* clip : {"Sounds/Install.wav", "Sounds/Install2.wav", "Sounds/Install3.wav"})
        if (auto c = TryClip(clip)) mg->installPartClips.push_back(std::move(c));
    s.deferActivation--;
    // Room, lights, rig and widgets wake first and the manager last, so its Awake finds them
    // active.
    for (SceneObject* o : s.RootObjects())
        if (o != root) s.ActivatePending(o);
    s.ActivatePending(root);
}

// The builder is stored under kSceneName, the name RestartAfterPermission loads to build the
// garage anew.
void RegisterGarageScene() {
    ComponentRegistry::Register<MapKeeper>("MapKeeper");
    SceneManager::RegisterBuilder(MainGarageManager::kSceneName, BuildGarageScene);
}

}  // namespace nl
