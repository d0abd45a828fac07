#pragma once
// Which lights a camera sees the effect of, and which of those light one draw. No GL: the draw list
// is built with these and tests read what they chose.
#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/render/render_math.h"

namespace nl {

class Light;
class Scene;

constexpr int kMaxLights = 6;       // lights one lit draw takes (the lit shader is unrolled for each count)
constexpr int kMaxLocalLights = 4;  // of those, point and spot lights, the nearest first
// Point and spot lights farther than this from the eye are left out: the fog has swallowed their pool.
constexpr float kLightViewDistance = 150;

struct LightInfo {
    Light* light;
    Vec3 position, forward;
};

// Every light of the scene that gives light, gathered once a frame.
struct SceneLights {
    std::vector<LightInfo> all;
    Light* shadowLight = nullptr;  // the first directional light with shadows
    void Collect(Scene& scene);
};

using LightSet = std::array<const LightInfo*, kMaxLights>;

// The lit variants a scene's lights can ask of a draw (PickLights' rule over every light at once):
// from fewest lights (every directional one lights every draw) to most, and the shadow map only when
// a light casts one. The warm-up builds those and leaves the rest to be built if they are ever drawn.
struct LightReach {
    int fewest = 0, most = 0;
    bool shadow = false;
    bool operator==(const LightReach&) const = default;
};
LightReach ReachOf(const SceneLights& lights);

// The lights the camera can see lit ground from: every directional light, and the point and spot
// lights whose reach is in the frustum and not lost in the distance (a long road of lamp posts).
void CullLights(const SceneLights& lights, const Frustum& fr, const Vec3& eye,
                std::vector<const LightInfo*>& out);

// The lights that reach a box (world centre and half size): the shadow caster first, other
// directional ones, then at most kMaxLocalLights point and spot lights whose range meets the box,
// nearest to it and to the eye first (on a long road the lamps beside the viewer, not those by the
// road's middle). The box, not a sphere round it, so a flat tile of ground takes only the lamps
// whose pools fall on it. Returns how many were put in out.
int PickLights(const std::vector<const LightInfo*>& viewLights, const Light* shadowLight, const Vec3& centre,
               const Vec3& half, const Vec3& eye, LightSet& out);

}  // namespace nl
