#pragma once
// What one camera draws this frame, built from the scene without GL: the camera's view, the lights it
// sees, the lit and unlit draw items in draw order with the lights and shader variant each takes, the
// shadow casters, the projectors with their receivers, and the overlays (skid marks, particles, lens
// flares) and image effects. The GL passes only read it; headless tests build it to see what a frame
// would hold.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/render/light_culling.h"
#include "engine/render/render_math.h"

namespace nl {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class Projector;
class Scene;
class SkidMarks;
class Transform;
struct Mesh;

enum class Blend { Opaque, Alpha, Additive, Darken };

constexpr float kShadowExtent = 30;  // metres around the camera's focus that the shadow map covers

// Shader variants of a draw: the lit program by these bits plus kLitPerCount x the light count (the
// count is unrolled in the shader), and the unlit program after them.
constexpr int kLitShadow = 1, kLitPerCount = 2;
constexpr int kLitVariants = kLitPerCount * (kMaxLights + 1), kUnlitProgram = kLitVariants;
// The light counts the lit shader is built for: a draw's count rounds up to the next of them, the extra
// lights black. Each count built holds a megabyte or two of a software driver's memory; a fourth lamp
// on a tile is rarer than the others, and one black light on those draws costs less than that.
constexpr int LitLightsFor(int n) { return n == 4 ? 5 : n; }
static_assert(kMaxLights == 6 && LitLightsFor(kMaxLights) == kMaxLights);

struct CameraView {
    Camera* camera = nullptr;
    int width = 0, height = 0;
    float aspect = 1;
    Vec3 eye, forward;
    Quat rotation;
    Mat4 viewProj = Mat4::Identity();
    Frustum frustum;
};

struct DrawItem {
    MeshRenderer* renderer;
    Material* material;
    Mat4 model, normalMat;
    unsigned first, count;  // index range of the sub-mesh
    Vec3 centre;            // world bounding sphere
    float radius;
    float distance;  // from the eye
    int program;     // lit variant (light count, kLitShadow) or kUnlitProgram
    LightSet lights;
    int lightCount;
    int depthBucket;  // coarse distance from the eye, for front-to-back order of opaque draws
    Blend blend;
    const Transform* root;  // the object tree it belongs to (projectors skip their own)
    bool lit() const { return program < kLitVariants; }
};

struct ShadowCaster {
    MeshRenderer* renderer;
    Mat4 model;
};

// The directional light's depth map around the camera's focus.
struct ShadowView {
    Light* light = nullptr;  // none: no map this frame
    Mat4 viewProj = Mat4::Identity();
    std::vector<ShadowCaster> casters;
};

struct ProjectorItem {
    Projector* projector;
    Mat4 projection;                        // world to the projector's clip space
    std::array<int, 4> scissor;             // pixels its box covers on screen
    Blend blend;                            // Darken for blob shadows, Additive for glows
    unsigned firstReceiver, receiverCount;  // a range of DrawList::receivers
};

struct FlareItem {
    Vec3 position;  // pulled towards the eye so the lamp's own glass does not hide it
    Color color;
    float size;  // share of the screen height
};

struct ImageEffects {
    bool motionBlur = false;
    float motionAmount = 0;
    bool blur = false;
    float blurPixels = 0;  // at this picture's height
    int blurIterations = 1;
    bool any() const { return motionBlur || blur; }
};

struct DrawList {
    CameraView view;
    std::vector<const LightInfo*> viewLights;
    std::vector<DrawItem> items;  // opaque ones first, then the blended ones back to front
    size_t opaqueCount = 0;
    ShadowView shadow;
    std::vector<ProjectorItem> projectors;
    std::vector<unsigned> receivers;  // indices of opaque items, by projector
    std::vector<SkidMarks*> skidMarks;
    std::vector<ParticleSystem*> particles;
    std::vector<FlareItem> flares;
    ImageEffects effects;
    void Clear();
};

// Builds draw lists. Keeps the local bounds of the meshes it has seen between frames, so a steady
// scene walks no vertices.
class DrawListBuilder {
public:
    // lights were collected from scene this frame; width x height is the picture the camera draws.
    void Build(Scene& scene, const SceneLights& lights, Camera& camera, int width, int height, DrawList& out);
    // Forgets the bounds of meshes nobody holds any more.
    void Sweep();

private:
    struct Bounds {
        std::weak_ptr<Mesh> source;
        unsigned version = ~0u;
        Vec3 centre, half;
        float radius = 0;
    };
    const Bounds* BoundsOf(const std::shared_ptr<Mesh>& mesh);
    void CollectItems(Scene& scene, const SceneLights& lights, DrawList& out);
    void CollectShadowCasters(Scene& scene, DrawList& out);
    void CollectProjectors(Scene& scene, DrawList& out);
    void CollectOverlays(Scene& scene, DrawList& out);
    std::unordered_map<const Mesh*, Bounds> bounds_;
};

}  // namespace nl
