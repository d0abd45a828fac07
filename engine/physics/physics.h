#pragma once
// Scene-wide physics queries and settings: ray casts, overlaps, gravity and the layer matrix.
// They act on the current scene's physics world.
#include <limits>
#include <vector>

#include "engine/math.h"

namespace nl {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point, normal;
    float distance = 0;
};

class Physics {
public:
    static Vec3 gravity;  // m/s², default (0, -9.81, 0)
    static constexpr unsigned kAllLayers = ~0u;
    // Nearest hit along the ray within maxDistance, on colliders whose object layer is in layerMask.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = kAllLayers, bool hitTriggers = false);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              unsigned layerMask = kAllLayers);
    // Colliders touching the sphere; without hitTriggers, trigger volumes are passed over before
    // any contact is worked out (a probe standing in a large zone costs nothing for it).
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                unsigned layerMask = kAllLayers, bool hitTriggers = true);
    // Objects on layers a and b pass through each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void Reset();  // defaults (new run, tests)
};

// Makes the collider, rigidbody and wheel types known to content files ("BoxCollider", "Rigidbody", ...).
void RegisterPhysicsComponents();

}  // namespace nl
