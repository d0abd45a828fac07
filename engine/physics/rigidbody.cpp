/*
 * Passes pose, velocity, force and torque calls through to a Bullet body that the physics world
 * owns and builds. Enabling registers the component with PhysicsWorld, and the calls below then
 * reach the body through Body(), which flushes the world first if the body is still to be built.
 * With no body, getters fall back to zero or to the transform, and force calls do nothing. Bullet
 * places a body by its centre of mass while the object is placed by its origin, so pose code
 * converts between the two with the local centre of mass. Kinematic bodies take their pose from
 * the transform and ignore forces.
 */
#include "engine/physics/rigidbody.h"

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene.h"

namespace nl {

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Rigidbody::~Rigidbody() = default;

namespace {
// The Bullet body, built first if this rigidbody was enabled since the last step.
btRigidBody* Body(const Rigidbody& rb) {
    auto* impl = rb.impl();
    if (impl->world && !impl->body) impl->world->Flush();
    // Null when there is no world or no body came out of the flush, so callers test the result
    // before using it.
    return impl->body ? impl->body->rigid : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().AddRigidbody(this); }
void Rigidbody::OnDisable() {
    // OnDestroy comes through here as well, so there may be no world to leave.
    if (impl_->world) impl_->world->RemoveRigidbody(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::Configure(const ComponentData& d) {
    d.Read("mass", mass);
    d.Read("drag", drag);
    d.Read("angularDrag", angularDrag);
    d.Read("useGravity", useGravity);
    d.Read("isKinematic", isKinematic);
    d.Read("constraints", constraints);
    d.Read("maxAngularVelocity", maxAngularVelocity);
    // The negated test refuses NaN as well as zero and negative masses.
    if (!(mass > 0)) d.Fail("mass", "a mass above 0");
    // Goes through the setter only when the key is present, because the setter also records that a
    // centre was given explicitly.
    if (d.Has("centerOfMass")) {
        Vec3 c;
        d.Read("centerOfMass", c);
        SetCenterOfMass(c);
    }
}

Vec3 Rigidbody::velocity() const {
    auto* b = Body(*this);
    return b ? FromBt(b->getLinearVelocity()) : Vec3{};
}
void Rigidbody::SetVelocity(const Vec3& v) {
    if (auto* b = Body(*this)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so without waking it the new velocity would
        // have no effect.
        b->activate(true);
    }
}
Vec3 Rigidbody::angularVelocity() const {
    auto* b = Body(*this);
    return b ? FromBt(b->getAngularVelocity()) : Vec3{};
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (auto* b = Body(*this)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::centerOfMass() const {
    // Called for its side effect: a pending body gets built, so the centre returned is the one in
    // use and not just the stored setting.
    Body(*this);
    return impl_->body ? impl_->body->com : impl_->com;
}
void Rigidbody::SetCenterOfMass(const Vec3& local) {
    impl_->com = local;
    impl_->comSet = true;
    // With no body yet the value waits in impl_. With one, both marks are set before Flush so that
    // it runs with them in place.
    if (impl_->body) {
        impl_->body->dirty = true;
        impl_->world->needsFlush_ = true;
        impl_->world->Flush();
    }
}
Vec3 Rigidbody::worldCenterOfMass() const {
    auto* b = Body(*this);
    return b ? FromBt(b->getCenterOfMassPosition()) : transform->position();
}
// A kinematic body follows its transform (a parent's turn moves it too) and reaches Bullet only at the
// next step, so its transform is the pose to read; reading Bullet's would hand back last step's and a
// caller writing it back (MoveRotation) would pin the body where it was.
Vec3 Rigidbody::position() const {
    auto* b = Body(*this);
    if (!b || isKinematic) return transform->position();
    // Bullet reports the centre of mass, so the turned local offset is taken off to get the
    // object's origin. With com (0,1,0), no rotation and Bullet at (2,5,0), the result is (2,4,0).
    return FromBt(b->getCenterOfMassPosition()) - rotation() * impl_->body->com;
}
Quat Rigidbody::rotation() const {
    auto* b = Body(*this);
    return b && !isKinematic ? FromBt(b->getOrientation()) : transform->rotation();
}

void Rigidbody::MovePosition(const Vec3& p) {
    // Moves the object now; the body follows as a teleport at the next step, keeping its velocity.
    transform->SetPosition(p);
    if (auto* b = Body(*this)) {
        btTransform t = b->getWorldTransform();
        // Only the origin is replaced, so the body keeps its orientation. The origin is the centre
        // of mass, hence the added offset.
        t.setOrigin(ToBt(p + rotation() * impl_->body->com));
        if (!isKinematic) b->setWorldTransform(t);
        // For a dynamic body this is read after SetPosition, so it matches the pose just handed to
        // Bullet. A kinematic body has had nothing handed over and gets ~0u instead.
        impl_->body->version = isKinematic ? ~0u : transform->version();
        b->activate(true);
    }
}
void Rigidbody::MoveRotation(const Quat& q) {
    auto* b = Body(*this);
    if (!b) {
        transform->SetRotation(q);
        return;
    }
    // Read before anything turns, since the object's origin is to stay where it is.
    Vec3 pos = position();
    transform->SetRotation(q);
    // The body turns about the object's origin, so its centre of mass swings round. With com
    // (1,0,0) and pos at zero, half a turn about the up axis takes the centre to (-1,0,0).
    btTransform t(ToBt(q.Normalized()), ToBt(pos + q.Normalized() * impl_->body->com));
    if (!isKinematic) {
        b->setWorldTransform(t);
        // Bullet turns the body's inertia with it only when it integrates; a body turned from outside
        // would otherwise meet its next torques with the inertia of where it faced before.
        b->updateInertiaTensor();
    }
    transform->SetPosition(pos);
    // Taken after both transform writes so that it covers the two of them.
    impl_->body->version = isKinematic ? ~0u : transform->version();
    b->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    auto* b = Body(*this);
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, and
    // adds the spin's share to the linear velocity.
    return b ? FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition())) : Vec3{};
}

Vec3 Rigidbody::inertiaTensor() const {
    auto* b = Body(*this);
    if (!b) return {};
    btVector3 inv = b->getInvInertiaDiagLocal();
    // Bullet keeps inverse inertia, where 0 marks an axis that torque cannot turn. Such an axis
    // reads as 0 here; an inverse of 0.5 reads as 2.
    auto f = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    return {f(inv.x()), f(inv.y()), f(inv.z())};
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    auto* b = Body(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the body's mass, so multiplying first cancels it: an acceleration
            // of 3 at mass 4 becomes a force of 12. The mass field has to agree with the body's
            // for this to hold.
            b->applyCentralForce(ToBt(f * mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(f * mass));
            break;
    }
}
void Rigidbody::AddRelativeForce(const Vec3& localF, ForceMode mode) { AddForce(rotation() * localF, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    auto* b = Body(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    btVector3 torque = ToBt(t);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration: torque = I (world) * alpha.
        const btMatrix3x3& r = b->getWorldTransform().getBasis();
        btVector3 inv = b->getInvInertiaDiagLocal();
        // A vector times a matrix in Bullet multiplies by the transpose, which brings the world
        // vector into the body's axes, where inertia is a diagonal.
        btVector3 l = ToBt(t) * r;
        // An axis with zero inverse inertia gets no torque, which avoids a division by zero.
        auto f = [](btScalar v) { return v != 0 ? 1 / v : btScalar(0); };
        torque = r * btVector3(l.x() * f(inv.x()), l.y() * f(inv.y()), l.z() * f(inv.z()));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(torque);
    else
        b->applyTorqueImpulse(torque);
}
void Rigidbody::AddRelativeTorque(const Vec3& localT, ForceMode mode) {
    AddTorque(rotation() * localT, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    auto* b = Body(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    // The offset is in world axes from the centre of mass; a force whose line misses that centre
    // also spins the body.
    btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * mass), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(f * mass), rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    auto* b = Body(*this);
    if (!b || isKinematic) return;
    // From a centre lowered by upwardsModifier, fading linearly to nothing at the radius.
    Vec3 com = FromBt(b->getCenterOfMassPosition());
    Vec3 from = center - Vec3::Up() * upwardsModifier;
    Vec3 d = com - from;
    // The fade uses the distance to the real centre, while the direction comes from the lowered
    // one. Force 100 with radius 10 at distance 4 gives 60. A radius of 0 or less means no fade
    // and no limit.
    float dist = Vec3::Distance(com, center);
    if (radius > 0 && dist > radius) return;
    float falloff = radius > 0 ? 1 - dist / radius : 1;
    // A body sitting on the lowered centre has no direction to be pushed in, so it goes straight
    // up.
    Vec3 dir = d.SqrMagnitude() > 1e-8f ? d.Normalized() : Vec3::Up();
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    auto* b = Body(*this);
    return b && !b->isActive();
}
void Rigidbody::WakeUp() {
    if (auto* b = Body(*this)) b->activate(true);
}

}  // namespace nl
