#pragma once
// Colliders: the shapes physics sees. Without a Rigidbody on the object or a parent they are static.
// A trigger collider reports OnTriggerEnter/Exit instead of colliding.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class Rigidbody;
class PhysicsWorld;

// Friction and bounce of a surface; colliders share materials by name ("Tarmac", "Sand", ...).
struct PhysicsMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

struct Bounds {
    Vec3 center, extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
public:
    bool isTrigger = false;
    std::shared_ptr<PhysicsMaterial> material;  // null: the default material
    // The rigidbody that moves this collider (on this object or a parent), if any.
    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;
    // Closest point on the collider's surface to p (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    ~Collider() override;

protected:
    Collider();
    friend class PhysicsWorld;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    void Configure(const ComponentData& d) override;
};

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    void Configure(const ComponentData& d) override;
};

class CapsuleCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    void Configure(const ComponentData& d) override;
};

// A triangle mesh (static) or its convex hull (convex = true, may move with a rigidbody).
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vec3> vertices;
    std::vector<unsigned> indices;  // three per triangle
    void Configure(const ComponentData& d) override;
};

// A height-field ground with texture layers whose weights can be read at a world point.
class TerrainCollider : public Collider {
public:
    int resolution = 2;          // samples per side
    Vec3 size{100, 10, 100};     // x and z extent, y the height of a sample of 1
    std::vector<float> heights;  // resolution * resolution, row major (z rows, x columns), 0..1
    int layers = 1;
    // Per layer, resolution * resolution weights (same layout); empty: layer 0 everywhere.
    std::vector<std::vector<float>> layerWeights;
    // Height of the ground at a world point (x, z).
    float SampleHeight(const Vec3& world) const;
    // Weights of every texture layer at a world point, summing to 1.
    std::vector<float> LayerWeightsAt(const Vec3& world) const;
    void Configure(const ComponentData& d) override;
};

struct ContactPoint {
    Vec3 point, normal;
    float separation = 0;
};

// What OnCollisionEnter receives: the other collider and how the two met.
struct Collision {
    Collider* collider = nullptr;  // the other one
    SceneObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other one's, if any
    Vec3 relativeVelocity;
    Vec3 impulse;
    std::vector<ContactPoint> contacts;
};

}  // namespace nl
