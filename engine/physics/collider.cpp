/*
 * Reads collider settings from content, builds the matching Bullet shapes and answers geometric
 * queries about them. Enabling a collider adds it to the scene's PhysicsWorld, and disabling or
 * destroying it takes it out. BuildShape and ClosestPoint derive sizes from the same fields and
 * absolute scale, so their formulas must change together. ShapeSignature condenses the shape
 * inputs into floats. Terrain height and layer queries both find their grid cell through Locate.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"
#include "engine/scene.h"

namespace nl {

Collider::Collider() : impl_(std::make_unique<Impl>()) {}
Collider::~Collider() = default;

// Searches this object and then each parent, and the nearest enabled body wins. Disabled bodies
// are passed over, so one higher up can take the collider. Null means no enabled body was found.
Rigidbody* Collider::attachedRigidbody() const {
    for (const SceneObject* o = gameObject; o; o = o->parent())
        for (auto* rb : o->GetComponents<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().AddCollider(this); }
void Collider::OnDisable() {
    // OnDestroy comes through here as well, possibly for a collider that is in no world, so the
    // pointer is tested first.
    if (impl_->world) impl_->world->RemoveCollider(this);
}
void Collider::OnDestroy() { OnDisable(); }

// Shared by the derived colliders, which call it before reading their own fields. The material may
// be a name or an object with a name and optional numbers, and leaving the key out keeps the
// current material.
void Collider::Configure(const ComponentData& d) {
    d.Read("isTrigger", isTrigger);
    if (!d.Has("material")) return;
    const auto& j = d.json().at("material");
    if (j.is_string()) {
        material = PhysicsMaterials::Find(j.get<std::string>());
        if (!material) {
            std::string known;
            // Lists the known names, separated by commas, so the error message shows the valid
            // choices.
            for (auto& n : PhysicsMaterials::Names()) known += (known.empty() ? "" : ", ") + n;
            d.Fail("material", "the name of a physics material (" + known + ")");
        }
    } else if (j.is_object() && j.contains("name") && j["name"].is_string()) {
        PhysicsMaterial m;
        m.name = j["name"].get<std::string>();
        // A known name supplies the starting values, so an object giving only bounciness keeps the
        // friction already registered under that name. An unknown name starts from the defaults of
        // PhysicsMaterial.
        if (auto known = PhysicsMaterials::Find(m.name)) m = *known;
        try {
            if (j.contains("dynamicFriction")) m.dynamicFriction = ContentFloat(j["dynamicFriction"]);
            if (j.contains("staticFriction")) m.staticFriction = ContentFloat(j["staticFriction"]);
            if (j.contains("bounciness")) m.bounciness = ContentFloat(j["bounciness"]);
        } catch (const nlohmann::json::exception&) {
            // ContentFloat throws for anything that is not a number a float can hold. Catching it
            // here ties the error to the material field.
            d.Fail("material", "numbers for dynamicFriction, staticFriction and bounciness");
        }
        material = PhysicsMaterials::Register(m);
    } else {
        d.Fail("material", "a material name or {\"name\": ..., \"dynamicFriction\": ...}");
    }
}

void BoxCollider::Configure(const ComponentData& d) {
    Collider::Configure(d);
    d.Read("center", center);
    d.Read("size", size);
}

void SphereCollider::Configure(const ComponentData& d) {
    Collider::Configure(d);
    d.Read("center", center);
    d.Read("radius", radius);
}

void CapsuleCollider::Configure(const ComponentData& d) {
    Collider::Configure(d);
    d.Read("center", center);
    d.Read("radius", radius);
    d.Read("height", height);
    d.Read("direction", direction);
    // direction is later used as a subscript for the scale and the capsule's axis, so it has to
    // name one of the three axes.
    if (direction < 0 || direction > 2) d.Fail("direction", "0 (x), 1 (y) or 2 (z)");
}

void MeshCollider::Configure(const ComponentData& d) {
    Collider::Configure(d);
    d.Read("convex", convex);
    d.Read("vertices", vertices);
    d.Read("indices", indices);
    // BuildShape looks vertices up by index without a test of its own, so whole triangles and
    // valid indices are established here.
    if (indices.size() % 3 != 0) d.Fail("indices", "three indices per triangle");
    for (unsigned i : indices)
        if (i >= vertices.size()) d.Fail("indices", "indices below the vertex count");
}

void TerrainCollider::Configure(const ComponentData& d) {
    Collider::Configure(d);
    d.Read("resolution", resolution);
    d.Read("size", size);
    d.Read("heights", heights);
    d.Read("layers", layers);
    d.Read("layerWeights", layerWeights);
    if (resolution < 2) d.Fail("resolution", "a sample count of 2 or more");
    // Widening before the multiplication avoids int overflow: a resolution of 50000 needs 2.5
    // billion samples.
    const std::size_t n = static_cast<std::size_t>(resolution) * resolution;
    // Empty heights are accepted and mean flat ground. Otherwise every grid point needs its
    // sample, so a resolution of 3 takes 9.
    if (!heights.empty() && heights.size() != n)
        d.Fail("heights", "resolution * resolution (" + std::to_string(n) + ") samples");
    for (auto& w : layerWeights)
        if (w.size() != n) d.Fail("layerWeights", "resolution * resolution weights per layer");
}

// --- shapes -------------------------------------------------------------------------------------

namespace {
// Sizes must stay positive under a mirrored object, so the sign of the scale is dropped.
Vec3 AbsScale(const Collider& c) {
    Vec3 s = c.transform->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float MaxOf(float a, float b) { return a > b ? a : b; }
}  // namespace

// Writes the scale and trigger flag, then a type number, then the dimensions. A unit box at the
// origin gives 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1. Meshes and terrains contribute element counts
// rather than contents, so changing a vertex or height in place leaves the signature the same.
void ShapeSignature(const Collider& c, std::vector<float>& out) {
    out.clear();
    Vec3 s = AbsScale(c);
    out.insert(out.end(), {s.x, s.y, s.z, c.isTrigger ? 1.0f : 0.0f});
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        out.insert(out.end(), {1, b->center.x, b->center.y, b->center.z, b->size.x, b->size.y, b->size.z});
    } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        out.insert(out.end(), {2, sp->center.x, sp->center.y, sp->center.z, sp->radius});
    } else if (auto* cp = dynamic_cast<const CapsuleCollider*>(&c)) {
        out.insert(out.end(), {3, cp->center.x, cp->center.y, cp->center.z, cp->radius, cp->height,
                               static_cast<float>(cp->direction)});
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        out.insert(out.end(), {4, m->convex ? 1.0f : 0.0f, static_cast<float>(m->vertices.size()),
                               static_cast<float>(m->indices.size())});
    } else if (auto* t = dynamic_cast<const TerrainCollider*>(&c)) {
        out.insert(out.end(), {5, static_cast<float>(t->resolution), t->size.x, t->size.y, t->size.z,
                               static_cast<float>(t->heights.size())});
    }
}

// Returns the shape and sets local to the offset of its centre from the object. Mesh and terrain
// shapes point into data stored in body, so body must outlive the shape. mustBeConvex forces a
// hull even for a mesh not marked convex.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, PhysicsWorld::Body& body, bool mustBeConvex,
                                             btTransform& local) {
    const Vec3 s = AbsScale(c);
    local.setIdentity();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        local.setOrigin(ToBt(Vec3::Scale(b->center, s)));
        // Bullet boxes take half extents: size 2 at scale 3 gives 3.
        Vec3 h = Vec3::Scale(b->size, s) * 0.5f;
        return std::make_unique<btBoxShape>(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        local.setOrigin(ToBt(Vec3::Scale(sp->center, s)));
        // A sphere cannot stretch into an ellipsoid, so the largest axis scale applies: radius 0.5
        // at scale (1, 2, 1) becomes 1.
        return std::make_unique<btSphereShape>(std::fabs(sp->radius) * MaxOf(s.x, MaxOf(s.y, s.z)));
    }
    if (auto* cp = dynamic_cast<const CapsuleCollider*>(&c)) {
        local.setOrigin(ToBt(Vec3::Scale(cp->center, s)));
        const int a = cp->direction;
        // The two subscripts are the axes across the capsule; for direction 1 they are 2 and 0.
        float r = std::fabs(cp->radius) * MaxOf(s[(a + 1) % 3], s[(a + 2) % 3]);
        // The height includes both round caps, while Bullet wants only the straight part between
        // them: height 2 with radius 0.5 leaves 1. A capsule shorter than its caps becomes a
        // sphere.
        float h = std::fabs(cp->height) * s[a] - 2 * r;
        if (h < 0) h = 0;
        if (a == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        // Bullet's triangle mesh shape is meant for static geometry, so bodies that must be convex
        // get a hull. Fewer than three indices make no triangle, and the hull covers that case
        // too.
        if (m->convex || mustBeConvex || m->indices.size() < 3) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which then runs once after the last point
            // instead of for every point.
            for (auto& v : m->vertices) hull->addPoint(ToBt(Vec3::Scale(v, s)), false);
            // A mesh without vertices still gets one point, so the hull is not empty.
            if (m->vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            return hull;
        }
        auto mesh = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3)
            mesh->addTriangle(ToBt(Vec3::Scale(m->vertices[m->indices[i]], s)),
                              ToBt(Vec3::Scale(m->vertices[m->indices[i + 1]], s)),
                              ToBt(Vec3::Scale(m->vertices[m->indices[i + 2]], s)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        // The Bullet shape keeps a pointer to the triangle mesh rather than a copy. Handing
        // ownership to body keeps it alive without changing its address.
        body.meshes.push_back(std::move(mesh));
        return shape;
    }
    if (auto* t = dynamic_cast<const TerrainCollider*>(&c)) {
        const int n = t->resolution < 2 ? 2 : t->resolution;
        const Vec3 size = Vec3::Scale(t->size, s);
        // The heightfield reads this array in place, so it must not be resized while the shape
        // exists. Samples missing from the collider stay at 0.
        body.heights.assign(static_cast<std::size_t>(n) * n, 0.0f);
        float top = 0;
        for (std::size_t i = 0; i < body.heights.size() && i < t->heights.size(); ++i) {
            body.heights[i] = t->heights[i] * size.y;
            top = MaxOf(top, body.heights[i]);
        }
        // Flat ground would have an empty height range, so it gets a thin one.
        if (top <= 0) top = 0.001f;
        auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, body.heights.data(), 1.0f, 0.0f, top,
                                                                 1, PHY_FLOAT, false);
        // n samples have n - 1 gaps between them: 101 samples across 200 units lie 2 apart.
        // Heights were already scaled above, hence the 1.
        shape->setLocalScaling(btVector3(size.x / (n - 1), 1, size.z / (n - 1)));
        // Bullet centres the field on its bounds; ours starts at the object's origin.
        local.setOrigin(btVector3(size.x * 0.5f, top * 0.5f, size.z * 0.5f));
        return shape;
    }
    // A collider of no known type gets a tiny sphere, so callers always receive a shape.
    return std::make_unique<btSphereShape>(0.01f);
}

// --- queries ------------------------------------------------------------------------------------

Bounds Collider::bounds() const {
    // Owns the mesh or height data of the temporary shape. It is declared before the shape so that
    // it is destroyed after it. Everything is rebuilt on each call, which is costly for large
    // meshes and terrains.
    PhysicsWorld::Body scratch;
    btTransform local;
    auto shape = BuildShape(*this, scratch, false, local);
    btTransform world(ToBt(transform->rotation()), ToBt(transform->position()));
    btVector3 lo, hi;
    shape->getAabb(world * local, lo, hi);
    Vec3 mn = FromBt(lo), mx = FromBt(hi);
    // The result is the midpoint and half the size: corners 0 and 4 on an axis give 2 and 2.
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

// Boxes, spheres and capsules are solved exactly, and a point inside them comes back as itself,
// apart from rounding. Other colliders use their world bounds, so the answer for a mesh or terrain
// may lie off its surface.
Vec3 Collider::ClosestPoint(const Vec3& p) const {
    const Vec3 s = AbsScale(*this);
    const Quat rot = transform->rotation();
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) {
        Vec3 c = transform->position() + rot * Vec3::Scale(b->center, s);
        Vec3 h = Vec3::Scale(b->size, s) * 0.5f;
        // Clamping works only along the box's own axes, so the point is turned into them and back.
        // With half extents of 1, a local (3, 0.5, 0) becomes (1, 0.5, 0).
        Vec3 l = rot.Inverse() * (p - c);
        for (int i = 0; i < 3; ++i) l[i] = mathf::Clamp(l[i], -std::fabs(h[i]), std::fabs(h[i]));
        return c + rot * l;
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(this)) {
        Vec3 c = transform->position() + rot * Vec3::Scale(sp->center, s);
        float r = std::fabs(sp->radius) * MaxOf(s.x, MaxOf(s.y, s.z));
        Vec3 d = p - c;
        return d.Magnitude() <= r ? p : c + d.Normalized() * r;
    }
    if (auto* cp = dynamic_cast<const CapsuleCollider*>(this)) {
        const int a = cp->direction;
        Vec3 c = transform->position() + rot * Vec3::Scale(cp->center, s);
        float r = std::fabs(cp->radius) * MaxOf(s[(a + 1) % 3], s[(a + 2) % 3]);
        // Half the distance between the cap centres, matching the straight part in BuildShape:
        // height 2 and radius 0.5 give 0.5.
        float half = MaxOf(0.0f, std::fabs(cp->height) * s[a] * 0.5f - r);
        Vec3 axis;
        axis[a] = 1;
        axis = rot * axis;
        // The nearest point on the capsule's inner segment reduces the rest to the sphere case.
        Vec3 onAxis = c + axis * mathf::Clamp(Vec3::Dot(p - c, axis), -half, half);
        Vec3 d = p - onAxis;
        return d.Magnitude() <= r ? p : onAxis + d.Normalized() * r;
    }
    Bounds b = bounds();
    Vec3 mn = b.min(), mx = b.max();
    return {mathf::Clamp(p.x, mn.x, mx.x), mathf::Clamp(p.y, mn.y, mx.y), mathf::Clamp(p.z, mn.z, mx.z)};
}

namespace {
// Cell and fractions of a world point on a terrain grid, clamped to the terrain.
struct Cell {
    int x, z;
    float u, v;
};
Cell Locate(const TerrainCollider& t, const Vec3& world) {
    const int n = t.resolution < 2 ? 2 : t.resolution;
    // The inverse transform removes the object's scale, so the position is divided by the unscaled
    // size. A zero size maps to the first cell.
    Vec3 l = t.transform->InverseTransformPoint(world);
    float fx = mathf::Clamp(t.size.x != 0 ? l.x / t.size.x : 0, 0, 1) * (n - 1);
    float fz = mathf::Clamp(t.size.z != 0 ? l.z / t.size.z : 0, 0, 1) * (n - 1);
    // Stopping at n - 2 keeps the far edge inside the last cell: with 5 samples the edge is at 4,
    // giving cell 3 and fraction 1.
    int x = std::min(static_cast<int>(fx), n - 2), z = std::min(static_cast<int>(fz), n - 2);
    return {x, z, fx - x, fz - z};
}
}  // namespace

float TerrainCollider::SampleHeight(const Vec3& world) const {
    const int n = resolution < 2 ? 2 : resolution;
    // Samples are stored row by row along x, one row for each z. A missing sample reads as 0, as
    // it does in BuildShape.
    auto h = [&](int x, int z) {
        std::size_t i = static_cast<std::size_t>(z) * n + x;
        return i < heights.size() ? heights[i] * size.y : 0.0f;
    };
    Cell c = Locate(*this, world);
    // Same triangles as the collision surface: the diagonal runs from (x+1, z) to (x, z+1).
    float local;
    // Each triangle is a plane through its three corners. With heights 0 at (x, z), 2 at x+1 and 4
    // at z+1, fractions 0.25 and 0.5 give 0.5 + 2 = 2.5. On the diagonal both formulas agree.
    if (c.u + c.v <= 1)
        local = h(c.x, c.z) + c.u * (h(c.x + 1, c.z) - h(c.x, c.z)) + c.v * (h(c.x, c.z + 1) - h(c.x, c.z));
    else
        local = h(c.x + 1, c.z + 1) + (1 - c.u) * (h(c.x, c.z + 1) - h(c.x + 1, c.z + 1)) +
                (1 - c.v) * (h(c.x + 1, c.z) - h(c.x + 1, c.z + 1));
    return transform->TransformPoint({0, local, 0}).y;
}

// Returns at least one weight, and the weights add up to 1 within rounding. Layers without weight
// data get 0, and a terrain with no weight data at all belongs wholly to the first layer.
std::vector<float> TerrainCollider::LayerWeightsAt(const Vec3& world) const {
    const int count = std::max(layers, static_cast<int>(layerWeights.size()));
    std::vector<float> out(std::max(count, 1), 0.0f);
    if (layerWeights.empty()) {
        out[0] = 1;
        return out;
    }
    const int n = resolution < 2 ? 2 : resolution;
    Cell c = Locate(*this, world);
    float sum = 0;
    for (std::size_t l = 0; l < layerWeights.size(); ++l) {
        auto w = [&](int x, int z) {
            std::size_t i = static_cast<std::size_t>(z) * n + x;
            // Negative weights count as 0, so they cannot cancel other layers in the sum.
            return i < layerWeights[l].size() ? std::max(0.0f, layerWeights[l][i]) : 0.0f;
        };
        // Blends along x on both rows of the cell, then along z. Unlike the height, this uses all
        // four corners.
        float a = w(c.x, c.z) + (w(c.x + 1, c.z) - w(c.x, c.z)) * c.u;
        float b = w(c.x, c.z + 1) + (w(c.x + 1, c.z + 1) - w(c.x, c.z + 1)) * c.u;
        out[l] = a + (b - a) * c.v;
        sum += out[l];
    }
    // Raw weights of 1 and 3 become 0.25 and 0.75. If nothing has weight here, the first layer
    // takes it all, which avoids dividing by zero.
    if (sum > 0)
        for (auto& v : out) v /= sum;
    else
        out[0] = 1;
    return out;
}

}  // namespace nl
