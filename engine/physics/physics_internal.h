#pragma once
// Shared by the physics sources only: Bullet conversions and the components' private state.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene_object.h"

namespace nl {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Collider::Impl {
    PhysicsWorld* world = nullptr;  // set while registered
    PhysicsWorld::Body* body = nullptr;
    std::vector<float> signature;  // the shape parameters the body was built with
};

struct Rigidbody::Impl {
    PhysicsWorld* world = nullptr;
    PhysicsWorld::Body* body = nullptr;
    Vec3 com;
    bool comSet = false;  // false: the centre of the colliders
    float builtMass = -1;
    bool builtKinematic = false;
    unsigned builtConstraints = ~0u;
    std::vector<WheelCollider*> wheels;  // wheels that push this body, enable order
    bool sprungDirty = true;
};

struct WheelCollider::State {
    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool grounded = false;
    WheelHit hit;
    float extension = 0;  // current suspension length, 0 .. suspensionDistance
    float omega = 0;      // spin, rad/s
    float spinDegrees = 0;
    float sprungMass = 0;
    float speedThreshold = 5;
    int stepsBelow = 3, stepsAbove = 1;
};

// Whether objects on layers a and b collide (the layer matrix of Physics).
bool LayersCollide(int a, int b);
// Layers that collide with layer a, as a mask.
unsigned LayersCollidingWith(int a);
// One physics step of a wheel: suspension, tyre forces into its rigidbody, spin.
void StepWheel(WheelCollider& w, PhysicsWorld& world, float dt);
// Shares the rigidbody's mass among its wheels by where they stand around the centre of mass.
void ComputeSprungMasses(Rigidbody& rb);

// The shape's parameters as numbers, to tell when a collider changed since its body was built.
void ShapeSignature(const Collider& c, std::vector<float>& out);
// A Bullet shape for the collider with its object's scale applied; keeps mesh and height data in body.
// local receives the shape's offset from the collider's object (centre, terrain corner).
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, PhysicsWorld::Body& body, bool mustBeConvex,
                                             btTransform& local);

}  // namespace nl
