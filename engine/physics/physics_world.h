#pragma once
// The physics of one scene on Bullet: bodies built from the scene's colliders and rigidbodies, the
// wheel colliders, one fixed step per call, and the trigger and contact callbacks after it.
// Created on demand (scene.System<PhysicsWorld>()) when the first collider or rigidbody is enabled.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"

namespace nl {

class Rigidbody;
class WheelCollider;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The world of the current scene, if it has one.
    static PhysicsWorld* Current();

    // Teleports, wheels, one Bullet step of exactly dt, poses back to transforms, then callbacks.
    void Step(float dt) override;
    // Builds the bodies of components enabled or changed since the last step (queries call it too).
    void Flush();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);

    // ignore: a body the ray does not see (a wheel's own car).
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 unsigned layerMask, bool hitTriggers, const btCollisionObject* ignore = nullptr);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       unsigned layerMask);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                         bool hitTriggers);

    int stepCount() const { return stepCount_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // One Bullet object: a rigidbody's compound of colliders, or a single static or trigger collider.
    struct Body {
        int id = 0;                      // creation order: every ordering uses it, never a pointer
        Rigidbody* rigidbody = nullptr;  // dynamic or kinematic body
        Collider* single = nullptr;      // static or trigger body of one collider
        Rigidbody* attached = nullptr;   // a trigger's rigidbody, which it moves with
        btTransform local = btTransform::getIdentity();  // a single collider's shape offset
        SceneObject* owner = nullptr;      // the object whose transform follows (or leads) the body
        std::vector<Collider*> colliders;  // by compound child index (one entry for single bodies)
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<float> heights;  // a terrain's samples in metres, kept alive for Bullet
        std::unique_ptr<btCollisionObject> object;
        btRigidBody* rigid = nullptr;  // object as a rigid body (dynamic, kinematic and static colliders)
        unsigned version = ~0u;        // owner's transform version after the last sync
        bool trigger = false;
        bool dirty = false;
        int layer = 0;
        Vec3 com;                                             // centre of mass in the owner's local space
        btVector3 lastLinear{0, 0, 0}, lastAngular{0, 0, 0};  // velocities before the last step
        Collider* ColliderAt(int child) const {
            if (single || child < 0 || child >= static_cast<int>(colliders.size()))
                return colliders.empty() ? nullptr : colliders[0];
            return colliders[child];
        }
    };

private:
    friend class Rigidbody;
    friend class Collider;
    friend class WheelCollider;
    void Rebuild(Body& b);
    void BuildSingle(Collider* c);
    void Release(Body* b);
    void SyncTeleports(float dt);
    void WriteBack();
    void DeliverCallbacks();
    void RunWheels(float dt);
    void Requeue(SceneObject* root);
    Body* BodyOf(const btCollisionObject* o) const { return static_cast<Body*>(o->getUserPointer()); }

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<Body>> bodies_;  // creation order
    std::vector<Collider*> pending_;             // colliders waiting for a body
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<WheelCollider*> wheels_;  // enable order
    int nextId_ = 1;
    int stepCount_ = 0;
    bool needsFlush_ = false;

    // Pairs touching after the last step, by body ids and collider, kept sorted.
    struct Pair {
        int a, b;           // body ids, a < b
        Collider *ca, *cb;  // the first colliders found touching
        const btPersistentManifold* manifold;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    std::vector<Pair> triggerPairs_, contactPairs_;
    std::vector<const btCollisionObject*> candidates_;  // ray cast scratch, kept to avoid allocations
    friend struct PhysicsWorldAccess;
};

}  // namespace nl
