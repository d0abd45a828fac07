#pragma once
// What the renderer draws and lights. These are plain data on scene objects: the null renderer keeps
// them as they are (tests read them), the OpenGL renderer draws them.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

struct Mesh;
struct Texture;
class Material;

// What glossy and metal surfaces mirror: a sky over a ground, the two meeting in a glowing band at the
// horizon. By default the night city round the horizon; a room can give its own (the showroom's).
struct ReflectedEnvironment {
    Color skyLow{0.30f, 0.36f, 0.55f, 1};      // the sky just above the horizon
    Color skyHigh{0.08f, 0.10f, 0.22f, 1};     // the sky overhead
    Color groundNear{0.24f, 0.21f, 0.18f, 1};  // the ground just below the horizon
    Color groundFar{0.10f, 0.10f, 0.11f, 1};   // the ground straight down
    Color band{0.35f, 0.25f, 0.16f, 1};        // the glow along the horizon
};

// Scene-wide lighting the renderer uses: the night's ambient light and fog, and what metal mirrors.
struct RenderSettings {
    static Color ambientSky;     // light from above
    static Color ambientGround;  // light from below
    static Color fogColor;
    static float fogDensity;  // exponential fog per metre; 0 for none
    static ReflectedEnvironment environment;
    static void Reset();
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh (shared)
    bool castShadows = true;
    bool receiveShadows = true;
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty()) materials.resize(1);
        materials[0] = std::move(m);
    }
    // {"mesh": <mesh description>, "materials": ["Materials/Body", ...], "castShadows": true}
    void Configure(const ComponentData& d) override;
};

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // degrees, full cone
    bool shadows = false;
    void Configure(const ComponentData& d) override;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    unsigned cullingMask = ~0u;  // render layers drawn
    float depth = 0;             // cameras draw in depth order
    bool orthographic = false;
    float orthographicSize = 5;
    Color backgroundColor{0.02f, 0.02f, 0.05f, 1};
    // Draws into an off-screen picture instead of the screen (the still under pause screens).
    bool renderToTexture = false;
    // The picture a renderToTexture camera draws into (screen sized; the window renderer fills it on the
    // GPU, so its pixels stay empty). UI texture widgets can show it.
    std::shared_ptr<Texture> targetTexture;
    // That picture's size as a share of the screen's each way: a camera shown small (the rear-view
    // mirror) need not shade, nor hold, a whole screen of pixels. Clamped to (0, 1].
    float targetScale = 1;
    // The active camera tagged "MainCamera", or the first enabled one.
    static Camera* main();
    // Screen pixel (origin bottom left) of a world point; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    void ScreenPointToRay(const Vec2& pixel, Vec3& origin, Vec3& direction) const;
    void Configure(const ComponentData& d) override;
};

// A lens flare drawn over the scene at its object's position.
class LensFlare : public Component {
public:
    float brightness = 1;
    Color color = Color::White();
    float fadeSpeed = 3;
    void Configure(const ComponentData& d) override;
};

// Projects its material down its forward axis (blob shadows, LED glow under the car).
class Projector : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 1;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5;
    float aspectRatio = 1;
    std::shared_ptr<Material> material;
    void Configure(const ComponentData& d) override;
};

// Camera image effects: a blur with a size, motion blur and ambient occlusion switches.
class BlurEffect : public Component {
public:
    float blurSize = 0;  // pixels of blur radius at 720 lines; 0 draws the picture sharp
    int iterations = 2;
    void Configure(const ComponentData& d) override;
};
class MotionBlurEffect : public Component {
public:
    float amount = 0.3f;  // blends the previous frame in by this much
    void Configure(const ComponentData& d) override;
};
class AmbientOcclusionEffect : public Component {
public:
    float intensity = 1;  // a switch only: the renderer draws no occlusion term yet (docs/RENDERER.md)
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
