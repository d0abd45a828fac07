/*
 * Answers ray and sphere queries against the Bullet world and keeps the table of layer pairs that
 * ignore each other. The static Physics calls forward to the current PhysicsWorld and give an
 * empty answer when there is none. A ray goes through Cast, which gathers candidates from the
 * broadphase, intersects each with RayShape and offers the result to RayHits, which filters by
 * trigger and layer; MakeHit then turns the kept fractions into world distances and points.
 * Fractions run from 0 at the ray's start to 1 at its end throughout.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene_layers.h"

namespace nl {

Vec3 Physics::gravity{0, -9.81f, 0};

namespace {
unsigned ignoreMatrix[kLayerCount];  // bit b of row a: layers a and b pass through each other
bool ValidLayer(int l) { return l >= 0 && l < kLayerCount; }

// Nearest (or every) hit along a ray, on colliders of the mask; triggers only when asked.
struct RayHits : btCollisionWorld::RayResultCallback {
    RayHits(unsigned mask, bool triggers, const btCollisionObject* ignore, bool all)
        : mask(mask), triggers(triggers), ignore(ignore), all(all) {
        // The default sub-simplex cast is centimetres off on large boxes; wheels need exact heights.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    unsigned mask;
    bool triggers;
    const btCollisionObject* ignore;
    bool all;
    struct Hit {
        float fraction;
        Collider* collider;
        btVector3 normal;
    };
    // A null collider means nothing was hit.
    Hit best{1, nullptr, {}};
    std::vector<Hit> hits;

    // Filters whole objects before any shape is tested; an object without a Body behind it is
    // refused. Layers and single colliders are checked later, in addSingleResult, once the child
    // that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        auto* b = static_cast<const PhysicsWorld::Body*>(o->getUserPointer());
        return b && (triggers || !b->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* b = static_cast<const PhysicsWorld::Body*>(r.m_collisionObject->getUserPointer());
        // The index names the child of a compound body, which is how one body with several
        // colliders finds the one that was hit.
        Collider* c = b->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        // Returning the unchanged fraction refuses the hit without shortening the ray, so objects
        // behind it can still be found.
        if (!c || !InLayerMask(mask, c->gameObject->layer) || (c->isTrigger && !triggers))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits.push_back({static_cast<float>(r.m_hitFraction), c, n});
            // The closest fraction stays at 1 when collecting, so farther hits are not cut off by
            // nearer ones.
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        best = {static_cast<float>(r.m_hitFraction), c, n};
        return r.m_hitFraction;
    }
};

// Bullet's ray against a convex is an iterative cast that misses or lands centimetres off on large
// boxes; boxes and spheres are intersected exactly here, other shapes go to Bullet's own test.
struct ShapeHit {
    // Beyond any real fraction, so the first intersection found always replaces it.
    float fraction = 2;
    btVector3 normal{0, 1, 0};
    // Stays -1 for a shape that is not part of a compound.
    int child = -1;
};

bool RayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to,
            ShapeHit& out) {
    const btTransform inv = t.inverse();
    // The ray is taken into the box's own axes, where its faces are flat in x, y and z. The
    // direction is not normalised, so t0 and t1 are directly fractions of the ray.
    const btVector3 a = inv * from, d = inv(to) - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    float t0 = 0, t1 = 1;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided by d; it either runs between them
        // all the way or misses the box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        // Where the ray crosses the two faces of this axis. With a half extent of 1 and a ray from
        // x = -3 to 3, n is 2/6 and f is 4/6: it enters at 1/3, where x = -1, with the normal
        // towards -x.
        float n = (-h[i] - a[i]) / d[i], f = (h[i] - a[i]) / d[i];
        float s = -1;
        // A ray going the negative way meets the positive face first, so the normal's sign turns
        // with the swap.
        if (n > f) std::swap(n, f), s = 1;
        // The ray is inside the box only once it is inside all three pairs of faces, so the latest
        // entry and the earliest exit count, and an entry after an exit is a miss.
        if (n > t0) t0 = n, axis = i, sign = s;
        if (f < t1) t1 = f;
        if (t0 > t1) return false;
    }
    if (axis < 0 || t0 >= out.fraction) return false;  // starts inside: not a hit, as with Bullet
    btVector3 nl(0, 0, 0);
    nl[axis] = sign;
    out.fraction = t0;
    out.normal = t.getBasis() * nl;
    return true;
}

bool RaySphere(const btSphereShape& sphere, const btTransform& t, const btVector3& from, const btVector3& to,
               ShapeHit& out) {
    const btVector3 c = t.getOrigin(), d = to - from, m = from - c;
    const float r = sphere.getRadius();
    // Terms of the quadratic for |m + d * f| = r, with b as half the usual middle term. For radius
    // 1 at the origin and a ray from x = -3 to 3, a = 36, b = -18 and k = 8, so disc = 36 and f =
    // (18 - 6) / 36 = 1/3.
    const float a = d.dot(d), b = m.dot(d), k = m.dot(m) - r * r;
    // A ray of no length or one starting inside the sphere is no hit, matching the box test.
    if (a <= 0 || k < 0) return false;
    const float disc = b * b - a * k;
    if (disc < 0) return false;
    // The smaller root is where the ray enters; below 0 the sphere lies behind the start.
    const float f = (-b - std::sqrt(disc)) / a;
    if (f < 0 || f > 1 || f >= out.fraction) return false;
    out.fraction = f;
    out.normal = (m + d * f).normalized();
    return true;
}

// Reports true only when this shape is hit nearer than out.fraction, and then overwrites out. One
// ShapeHit can thus be carried through many shapes and ends with the nearest.
bool RayShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t,
              const btVector3& from, const btVector3& to, ShapeHit& out, int child) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            if (RayBox(*static_cast<const btBoxShape*>(shape), t, from, to, out))
                return out.child = child, true;
            return false;
        case SPHERE_SHAPE_PROXYTYPE:
            if (RaySphere(*static_cast<const btSphereShape*>(shape), t, from, to, out))
                return out.child = child, true;
            return false;
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCompoundShape*>(shape);
            bool any = false;
            // The |= does not short-circuit, so each child is tried and the nearest one's index
            // remains in out. The child's transform is applied inside the body's, giving world
            // space.
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                any |= RayShape(o, c->getChildShape(i), t * c->getChildTransform(i), from, to, out, i);
            return any;
        }
        default: {
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(o), shape, t, cb);
            if (!cb.hasHit() || cb.m_closestHitFraction >= out.fraction) return false;
            out.fraction = cb.m_closestHitFraction;
            out.normal = cb.m_hitNormalWorld;
            // Keeps the child's index and not the triangle Bullet hit, because Cast hands this
            // number on for the collider lookup.
            out.child = child;
            return true;
        }
    }
}

// Objects whose bounds the ray crosses, in the broadphase's order.
struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& out;
    Candidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& o)
        : out(o) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // Bullet's broadphase wants the inverse direction and its signs for its bounds test; a
            // zero component gets a huge value in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The ray's full length, since dir has unit length.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* p) override {
        out.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        // Carries on to the next object; nothing is intersected until the walk is over.
        return true;
    }
};

// Every hit of the ray on the candidates, offered to the callback as Bullet would.
void Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to, RayHits& cb,
          std::vector<const btCollisionObject*>& scratch) {
    scratch.clear();
    Candidates found(from, to, scratch);
    world.getBroadphase()->rayTest(from, to, found);
    for (const btCollisionObject* o : scratch) {
        // Broadphase::rayTest does not ask the callback, so the filter is called by hand.
        if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle()))) continue;
        ShapeHit sh;
        // For a nearest query each object must beat the best hit so far. When collecting, the
        // limit stays at 2, and each object is offered at most once, at its nearest shape.
        if (!cb.all) sh.fraction = cb.m_closestHitFraction;
        if (!RayShape(o, o->getCollisionShape(), o->getWorldTransform(), from, to, sh, -1)) continue;
        // addSingleResult reads the child from the triangle index slot; a lone shape's -1 becomes
        // 0, the first collider.
        btCollisionWorld::LocalShapeInfo info{-1, sh.child < 0 ? 0 : sh.child};
        btCollisionWorld::LocalRayResult r(o, &info, sh.normal, sh.fraction);
        cb.addSingleResult(r, true);
    }
}

RaycastHit MakeHit(const Vec3& origin, const Vec3& dir, float length, const RayHits::Hit& h) {
    RaycastHit hit;
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    // dir has unit length, so a fraction of 0.25 on a ray 40 long is a distance of 10.
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(h.normal).Normalized();
    return hit;
}

// Rays of infinite length are cut to this; Bullet needs an end point.
constexpr float kFar = 1.0e5f;
}  // namespace

bool LayersCollide(int a, int b) {
    // A layer number outside the table collides with everything, and LayersCollidingWith agrees by
    // returning all bits.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return !(ignoreMatrix[a] & (1u << b));
}
unsigned LayersCollidingWith(int a) { return ValidLayer(a) ? ~ignoreMatrix[a] : ~0u; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (ignore) {
        // Both rows are changed together to keep the table symmetric, as LayersCollide reads only
        // row a.
        ignoreMatrix[a] |= 1u << b;
        ignoreMatrix[b] |= 1u << a;
    } else {
        ignoreMatrix[a] &= ~(1u << b);
        ignoreMatrix[b] &= ~(1u << a);
    }
    // Pairs already found must be filtered again.
    if (auto* w = PhysicsWorld::Current()) {
        auto& world = w->bullet();
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            btCollisionObject* o = world.getCollisionObjectArray()[i];
            if (o->getBroadphaseHandle())
                world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), world.getDispatcher());
        }
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

void Physics::Reset() {
    gravity = {0, -9.81f, 0};
    std::fill(std::begin(ignoreMatrix), std::end(ignoreMatrix), 0u);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask, bool hitTriggers) {
    auto* w = PhysicsWorld::Current();
    // The caller's hit is written only when something was hit.
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            unsigned layerMask) {
    auto* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                              bool hitTriggers) {
    auto* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(center, radius, layerMask, hitTriggers) : std::vector<Collider*>{};
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, bool hitTriggers, const btCollisionObject* ignore) {
    Flush();
    const Vec3 dir = direction.Normalized();
    // A zero direction has no ray to cast, and the negated comparison also turns away a NaN
    // distance.
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kFar);
    RayHits cb(layerMask, hitTriggers, ignore, false);
    Cast(*world_, ToBt(origin), ToBt(origin + dir * length), cb, candidates_);
    if (!cb.best.collider) return false;
    hit = MakeHit(origin, dir, length, cb.best);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 unsigned layerMask) {
    Flush();
    std::vector<RaycastHit> out;
    const Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    const float length = std::min(maxDistance, kFar);
    RayHits cb(layerMask, false, nullptr, true);
    Cast(*world_, ToBt(origin), ToBt(origin + dir * length), cb, candidates_);
    // Candidates come in the broadphase's order, so hits are sorted nearest first; equal fractions
    // keep the order they were found in.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RayHits::Hit& a, const RayHits::Hit& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits) out.push_back(MakeHit(origin, dir, length, h));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                                   bool hitTriggers) {
    Flush();
    struct Overlaps : btCollisionWorld::ContactResultCallback {
        unsigned mask;
        bool triggers;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // A trigger is recognised here by its object having no contact response.
            if (!triggers &&
                !static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse())
                return false;
            return ContactResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // One side is the probe sphere, which has no body.
            const bool otherIsA = a->getCollisionObject()->getUserPointer() != nullptr;
            auto* body = static_cast<const PhysicsWorld::Body*>(
                (otherIsA ? a : b)->getCollisionObject()->getUserPointer());
            if (!body) return 0;
            Collider* c = body->ColliderAt(otherIsA ? indexA : indexB);
            // Bullet can report points that are still slightly apart, so only touching or
            // overlapping ones count. A collider may give several contact points but is listed
            // once.
            if (p.getDistance() <= 0 && c && InLayerMask(mask, c->gameObject->layer) &&
                std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    // A zero or negative radius still makes a tiny probe, which acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is never added to the world. Its user pointer stays null,
    // which is how addSingleResult tells it from a body.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    world_->contactTest(&probe, cb);
    return cb.found;
}

// Collider itself is left out: its constructor is protected, so only the concrete shapes can be
// created.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
    ComponentRegistry::Register<TerrainCollider>("TerrainCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<WheelCollider>("WheelCollider");
}

}  // namespace nl
