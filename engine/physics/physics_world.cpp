/*
 * Mirrors a scene's colliders, rigidbodies and wheels into Bullet objects and advances them one
 * step at a time. Registration calls mostly just queue work; Flush turns the queue into bodies,
 * either one body per static or trigger collider, or one compound per rigidbody. Step then runs in
 * a fixed order: flush, push outside changes into Bullet, run the wheels, simulate, copy poses
 * back to the transforms, and send callbacks last. A transform's version number tells moves made
 * by game code from the ones written here, and body ids in creation order keep the touching pairs
 * sorted the same way from run to run.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene_manager.h"

namespace nl {

namespace {

using Body = PhysicsWorld::Body;

// Pairs of bodies meet only when their layers collide; parts of one rigidbody never meet.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Bullet's usual group and mask test, needed here because an installed callback replaces
        // it. Both sides must accept the other; this is what keeps two static bodies from pairing.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<Body*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Body*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // Objects without a Body behind them have no layer to check, so the group and mask test
        // alone decides.
        if (!a || !b) return true;
        // A trigger carries its rigidbody in attached rather than in rigidbody. Looking at both
        // keeps a car's own trigger volume from meeting the car's compound.
        Rigidbody* ra = a->rigidbody ? a->rigidbody : a->attached;
        Rigidbody* rb = b->rigidbody ? b->rigidbody : b->attached;
        if (ra && ra == rb) return false;
        return LayersCollide(a->layer, b->layer);
    }
};

// Scale is left out on purpose: BuildShape has already put it into the shape.
btTransform Pose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// A null collider is allowed, for a rigidbody without colliders, and gets the same defaults as a
// collider without a material.
float FrictionOf(const Collider* c) { return c && c->material ? c->material->dynamicFriction : 0.6f; }
float BounceOf(const Collider* c) { return c && c->material ? c->material->bounciness : 0.0f; }

bool Moving(const Body* b) { return b->rigid && !b->rigid->isStaticObject(); }

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    // Bullet's default pools (4,096 contact manifolds and as many pair algorithms) take 4.4 MB, all
    // touched when the pools are built; a scene holds a few hundred touching pairs at most, and past
    // the pool Bullet allocates more on its own.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these four parts. They are declared before it in the
    // class, so they are destroyed after it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<LayerFilter>();
    // Installed before any body exists, since pairs are filtered as bodies enter the broadphase.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(Physics::gravity));
    // Bullet would refresh every object's bounding box each step. Static bodies keep theirs until
    // they are moved, and every move of one (SyncTeleports) refreshes its box itself; moving bodies
    // are awake, and awake ones are still refreshed.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world when a scene is torn down; they must not reach back.
    for (auto& b : bodies_) {
        // Entries can be null: RemoveCollider blanks a compound's slot and leaves it so until the
        // next rebuild.
        for (auto* c : b->colliders)
            if (c) c->impl()->body = nullptr;
        if (b->rigidbody) b->rigidbody->impl()->body = nullptr;
        world_->removeCollisionObject(b->object.get());
    }
    for (auto* c : pending_) c->impl()->world = nullptr;
    for (auto* rb : rigidbodies_) rb->impl()->world = nullptr;
    for (auto* w : wheels_) w->state().world = nullptr;
    bodies_.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
    Scene* s = SceneManager::current();
    return s ? s->FindSystem<PhysicsWorld>() : nullptr;
}

// --- registration -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    // Adding twice does nothing. The body is not built here but at the next flush, so a rigidbody
    // enabled in the meantime is already taken into account when the collider's owner is looked
    // up.
    if (c->impl()->world == this) return;
    c->impl()->world = this;
    c->impl()->body = nullptr;
    pending_.push_back(c);
    needsFlush_ = true;
}

// A collider with a body of its own loses it at once. One that is part of a compound stays in
// Bullet's shape until the flush rebuilds that body.
void PhysicsWorld::RemoveCollider(Collider* c) {
    auto* impl = c->impl();
    if (impl->world != this) return;
    std::erase(pending_, c);
    if (Body* b = impl->body) {
        if (b->single) {
            Release(b);
        } else {
            // The slot is blanked, not erased: Bullet reports contacts by child index, and
            // ColliderAt must keep matching those indices until the compound is rebuilt. With
            // colliders {A, B, C}, erasing A would make child 1 read as C instead of B.
            for (auto*& x : b->colliders)
                if (x == c) x = nullptr;
            b->dirty = true;
            needsFlush_ = true;
        }
    }
    impl->body = nullptr;
    impl->world = nullptr;
    // A wheel's last ground hit must not outlive the ground: a course removed under a standing car.
    for (auto* w : wheels_)
        if (w->state().hit.collider == c) w->state().hit.collider = nullptr;
}

void PhysicsWorld::Requeue(SceneObject* root) {
    // Colliders below root change owner (a rigidbody came or went): give them new bodies.
    for (auto* c : root->GetComponentsInChildren<Collider>()) {
        if (c->impl()->world != this) continue;
        if (Body* b = c->impl()->body) {
            if (b->single)
                Release(b);
            else
                c->impl()->body = nullptr;
        }
        // The collider may be waiting already, for example when it was enabled just before its
        // rigidbody; it is queued once.
        if (std::find(pending_.begin(), pending_.end(), c) == pending_.end()) pending_.push_back(c);
    }
    needsFlush_ = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    if (rb->impl()->world == this) return;
    rb->impl()->world = this;
    rigidbodies_.push_back(rb);
    // Colliders that stood as static bodies lose them here, so that the flush can gather them into
    // the new rigidbody's compound.
    Requeue(rb->gameObject);
    for (auto* w : wheels_) w->state().rigidbody = nullptr;  // re-resolved at the flush
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    auto* impl = rb->impl();
    if (impl->world != this) return;
    if (impl->body) Release(impl->body);
    std::erase(rigidbodies_, rb);
    impl->world = nullptr;
    impl->builtMass = -1;
    for (auto* w : impl->wheels) w->state().rigidbody = nullptr;
    impl->wheels.clear();
    // Comes after world is cleared: the flush no longer counts this rigidbody as an owner, so its
    // colliders become static bodies unless another registered rigidbody takes them.
    Requeue(rb->gameObject);
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
    if (w->state().world == this) return;
    w->state().world = this;
    w->state().rigidbody = nullptr;
    wheels_.push_back(w);
    needsFlush_ = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
    auto& st = w->state();
    if (st.world != this) return;
    if (st.rigidbody) {
        std::erase(st.rigidbody->impl()->wheels, w);
        // The remaining wheels must carry the mass this one held; RunWheels shares it out again
        // before the next wheel step.
        st.rigidbody->impl()->sprungDirty = true;
    }
    std::erase(wheels_, w);
    st.world = nullptr;
    st.rigidbody = nullptr;
    st.grounded = false;
}

// Destroys the body, so b must not be used afterwards. Its pairs are dropped as well, which means
// no trigger exit is sent for it, and a collider that later gets a new body has a new id, so a
// touch that still holds is reported as a fresh enter.
void PhysicsWorld::Release(Body* b) {
    for (auto* c : b->colliders)
        if (c && c->impl()->body == b) c->impl()->body = nullptr;
    if (b->rigidbody && b->rigidbody->impl()->body == b) b->rigidbody->impl()->body = nullptr;
    world_->removeCollisionObject(b->object.get());
    // Copied first because the pair filter needs the id and the last line frees the body.
    const int id = b->id;
    auto gone = [id](const Pair& p) { return p.a == id || p.b == id; };
    std::erase_if(triggerPairs_, gone);
    std::erase_if(contactPairs_, gone);
    std::erase_if(bodies_, [b](const std::unique_ptr<Body>& x) { return x.get() == b; });
}

// --- building -----------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (!needsFlush_) return;
    needsFlush_ = false;
    // The queue is moved out first, so anything queued from here on waits for the next flush.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto* c : pending) {
        // An entry may be stale: its collider may have left this world or been given a body since
        // it was queued.
        if (c->impl()->world != this || c->impl()->body) continue;
        // Triggers are treated as having no rigidbody here, so each gets a body of its own, even
        // on a car. Inside the compound they would push back like solid parts.
        Rigidbody* rb = c->isTrigger ? nullptr : c->attachedRigidbody();
        if (rb && rb->impl()->world == this) {
            // A rigidbody that has no body yet needs no mark: the loop below creates one that is
            // already dirty, and Rebuild finds this collider by itself.
            if (rb->impl()->body) rb->impl()->body->dirty = true;
        } else {
            BuildSingle(c);
        }
    }
    for (auto* rb : rigidbodies_) {
        if (rb->impl()->body) continue;
        auto b = std::make_unique<Body>();
        b->id = nextId_++;
        b->rigidbody = rb;
        b->owner = rb->gameObject;
        b->dirty = true;
        rb->impl()->body = b.get();
        bodies_.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->dirty) Rebuild(*bodies_[i]);
    for (auto* w : wheels_) {
        auto& st = w->state();
        if (st.rigidbody) continue;
        Rigidbody* rb = w->attachedRigidbody();
        if (!rb || rb->impl()->world != this) continue;
        st.rigidbody = rb;
        rb->impl()->wheels.push_back(w);
        rb->impl()->sprungDirty = true;
    }
}

// Makes the Bullet object for one static or trigger collider. Zero mass is what makes Bullet treat
// it as static; a trigger that belongs to a rigidbody is then switched to kinematic.
void PhysicsWorld::BuildSingle(Collider* c) {
    auto b = std::make_unique<Body>();
    b->id = nextId_++;
    b->single = c;
    b->owner = c->gameObject;
    b->trigger = c->isTrigger;
    b->attached = c->isTrigger ? c->attachedRigidbody() : nullptr;
    b->layer = c->gameObject->layer;
    b->colliders = {c};
    b->shapes.push_back(BuildShape(*c, *b, false, b->local));
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b->shapes.back().get());
    ci.m_friction = FrictionOf(c);
    ci.m_restitution = BounceOf(c);
    auto rigid = std::make_unique<btRigidBody>(ci);
    // The shape's offset is applied in the collider's own space, hence on the right. SyncTeleports
    // uses the same product when the object moves.
    rigid->setWorldTransform(Pose(c->gameObject->transform) * b->local);
    // Must be set before addRigidBody: entering the broadphase can run LayerFilter, which reads
    // the Body through this pointer, including its layer and attached fields set above.
    rigid->setUserPointer(b.get());
    // Static bodies meet everything except other static bodies, which saves pairing the scenery
    // with itself.
    int group = btBroadphaseProxy::StaticFilter,
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (b->trigger) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b->attached) {
            // Moves with its rigidbody, so it must meet static volumes too.
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->forceActivationState(DISABLE_DEACTIVATION);
            group = btBroadphaseProxy::DefaultFilter;
            mask = btBroadphaseProxy::AllFilter;
        }
    }
    b->rigid = rigid.get();
    b->object = std::move(rigid);
    world_->addRigidBody(b->rigid, group, mask);
    // Records the transform as already synced, so the next step does not take the initial
    // placement for a move.
    b->version = c->gameObject->transform.version();
    // The baseline that SyncTeleports compares with to tell a plain move from a change of scale or
    // shape.
    ShapeSignature(*c, c->impl()->signature);
    c->impl()->body = b.get();
    bodies_.push_back(std::move(b));
}

// Replaces the Bullet object behind a rigidbody but keeps the Body and its id, so touching pairs
// carry over and a change of mass causes no new enter callbacks. Colliders are gathered afresh
// from the hierarchy, and the old velocities are handed to the new object.
void PhysicsWorld::Rebuild(Body& b) {
    b.dirty = false;
    Rigidbody* rb = b.rigidbody;
    auto* rbi = rb->impl();
    for (auto* c : b.colliders)
        if (c && c->impl()->body == &b) c->impl()->body = nullptr;
    b.colliders.clear();
    for (auto* c : rb->gameObject->GetComponentsInChildren<Collider>()) {
        // Colliders under a nested rigidbody belong to that one, and triggers have bodies of their
        // own.
        if (c->impl()->world != this || c->isTrigger || c->attachedRigidbody() != rb) continue;
        // The collider was static until now; its old body must go, or it would exist twice in the
        // world.
        if (Body* old = c->impl()->body; old && old->single) Release(old);
        b.colliders.push_back(c);
    }

    const Transform& t = rb->gameObject->transform;
    const Quat rot = t.rotation();
    const Vec3 pos = t.position();
    // Turns world poses into poses relative to the rigidbody's object, so children at any depth
    // can sit directly in one flat compound.
    const Quat inv = rot.Inverse();
    std::vector<btTransform> poses;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    Vec3 weighted;
    float volume = 0;
    for (auto* c : b.colliders) {
        btTransform local;
        shapes.push_back(BuildShape(*c, b, true, local));
        const Transform& ct = c->gameObject->transform;
        btTransform rel(ToBt(inv * ct.rotation()), ToBt(inv * (ct.position() - pos)));
        poses.push_back(rel * local);
        btVector3 lo, hi;
        shapes.back()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        // Each shape is weighted by the volume of its bounding box, an estimate that works for
        // every shape type. The floor keeps a flat shape from weighing nothing. Volumes 1 at x = 0
        // and 2 at x = 3 put the centre at (0 * 1 + 3 * 2) / 3 = 2.
        float v = std::max(1e-6f, static_cast<float>(e.x() * e.y() * e.z()));
        weighted += FromBt(poses.back().getOrigin()) * v;
        volume += v;
        ShapeSignature(*c, c->impl()->signature);
        c->impl()->body = &b;
    }
    // A centre set explicitly wins; without one and without colliders, it is the object's origin.
    const Vec3 com = rbi->comSet ? rbi->com : (volume > 0 ? weighted / volume : Vec3{});
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        btTransform p = poses[i];
        // Bullet takes a body's origin as its centre of mass, so the children shift by -com and
        // the body itself is placed at pos + rot * com. With com at y = 0.5, a box centred at y =
        // 0.5 sits at 0 in the compound, and its world position is unchanged.
        p.setOrigin(p.getOrigin() - ToBt(com));
        compound->addChildShape(p, shapes[i].get());
    }

    btVector3 lv(0, 0, 0), av(0, 0, 0);
    // Velocities are read before the old object goes, so a rebuild in mid-motion does not stop the
    // body.
    if (b.rigid) {
        lv = b.rigid->getLinearVelocity();
        av = b.rigid->getAngularVelocity();
        world_->removeRigidBody(b.rigid);
    }
    // Bullet reads zero mass as immovable. That is wanted for a kinematic body, while a dynamic
    // one set to 0 is raised to a tiny mass so that it still moves.
    const float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // Without shapes there is nothing to compute inertia from, and zero inertia would stop it
        // from turning. It gets that of a solid sphere of radius 0.5, 0.4 * m * r²: a mass of 10
        // gives 1 on each axis.
        if (shapes.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
        else
            compound->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
    // A Bullet body has one friction and one restitution, so the first collider's material stands
    // for the whole compound.
    Collider* first = b.colliders.empty() ? nullptr : b.colliders[0];
    ci.m_friction = FrictionOf(first);
    ci.m_restitution = BounceOf(first);
    auto rigid = std::make_unique<btRigidBody>(ci);
    rigid->setUserPointer(&b);
    btTransform world(ToBt(rot), ToBt(pos + rot * com));
    rigid->setWorldTransform(world);
    // Bullet derives a kinematic body's velocity from the difference between these two poses;
    // starting them equal avoids a false jump in the first step.
    rigid->setInterpolationWorldTransform(world);
    if (rb->isKinematic) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid->setLinearVelocity(lv);
        rigid->setAngularVelocity(av);
    }
    if (!rbi->wheels.empty()) rigid->forceActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(rigid.get());

    // The old shapes go only now: Bullet held them until the body was removed.
    b.compound = std::move(compound);
    b.shapes = std::move(shapes);
    b.rigid = rigid.get();
    b.object = std::move(rigid);
    b.com = com;
    b.layer = rb->gameObject->layer;
    b.version = t.version();
    rbi->builtMass = rb->mass;
    rbi->builtKinematic = rb->isKinematic;
    // The new Bullet object starts with no frozen axes. This value matches no ordinary set of
    // flags, so SyncTeleports applies the constraints again.
    rbi->builtConstraints = ~0u;
    rbi->sprungDirty = true;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::SyncTeleports(float dt) {
    const btVector3 g = ToBt(Physics::gravity);
    // Comes before the loop because Bullet passes the world's gravity on to its bodies, which
    // would overwrite the per-body choice made for useGravity below.
    world_->setGravity(g);
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = *bodies_[i];
        if (Rigidbody* rb = b.rigidbody) {
            auto* rbi = rb->impl();
            if (rb->mass != rbi->builtMass || rb->isKinematic != rbi->builtKinematic) {
                Rebuild(b);
            }
            btRigidBody* body = b.rigid;
            if (rb->constraints != rbi->builtConstraints) {
                rbi->builtConstraints = rb->constraints;
                const unsigned k = rb->constraints;
                body->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1,
                                                k & FreezePositionZ ? 0 : 1));
                body->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1,
                                                 k & FreezeRotationZ ? 0 : 1));
            }
            // Drag as a per-step velocity factor of 1 - drag * dt, expressed as Bullet's damping.
            auto damping = [dt](float d) {
                // Bullet scales velocity by (1 - damping)^dt each step, so the wanted factor is
                // raised to 1 / dt to cancel that. Drag 0.5 at dt 0.02 keeps 0.99 per step;
                // damping is 1 - 0.99^50, about 0.395, and 0.605^0.02 gives 0.99 again. Drag of 1
                // / dt or more stops the body within one step, and negative drag counts as none.
                float keep = std::clamp(1.0f - std::max(d, 0.0f) * dt, 0.0f, 1.0f);
                return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
            };
            body->setDamping(damping(rb->drag), damping(rb->angularDrag));
            if (rb->constraints != FreezeNone) {
                // Frozen axes also hold against velocities set directly.
                body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
                body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
            }
            body->setGravity(rb->useGravity ? g : btVector3(0, 0, 0));
            const unsigned v = b.owner->transform.version();
            // WriteBack stores the version after its own writes, so a difference here means
            // something else moved the object.
            if (v != b.version) {
                b.version = v;
                const Transform& t = b.owner->transform;
                btTransform pose(ToBt(t.rotation()), ToBt(t.position() + t.rotation() * b.com));
                body->setWorldTransform(pose);
                // For a kinematic body the old interpolation pose is left in place: Bullet works
                // out its velocity from old to new pose, which lets it push what it touches. A
                // dynamic body is teleported, with no speed gained from the jump.
                if (!rb->isKinematic) body->setInterpolationWorldTransform(pose);
                // A sleeping body would otherwise hang at its new place without falling.
                body->activate(true);
            }
        } else {
            const unsigned v = b.owner->transform.version();
            if (v == b.version) continue;
            b.version = v;
            std::vector<float> sig;
            ShapeSignature(*b.single, sig);
            if (sig != b.single->impl()->signature) {
                // Scaled or reshaped: a new body at the next flush.
                Collider* c = b.single;
                Release(&b);
                pending_.push_back(c);
                needsFlush_ = true;
                // Release moved the next body into this slot, so the index steps back to visit it.
                // At 0 the unsigned index wraps round and the loop's increment returns it to 0.
                --i;
                continue;
            }
            b.rigid->setWorldTransform(Pose(b.owner->transform) * b.local);
            world_->updateSingleAabb(b.rigid);
        }
    }
    // Gives the bodies released above their replacements in time for this same step.
    Flush();
}

// Prepares all bodies with wheels before any wheel runs, since StepWheel depends on the shared
// masses being up to date.
void PhysicsWorld::RunWheels(float dt) {
    for (auto* rb : rigidbodies_) {
        auto* rbi = rb->impl();
        if (rbi->wheels.empty() || !rbi->body) continue;
        if (rbi->sprungDirty) {
            ComputeSprungMasses(*rb);
            rbi->sprungDirty = false;
        }
        // Flush links wheels after it rebuilds bodies, so a new body can arrive here still allowed
        // to sleep. Bodies on wheels are kept awake because forces act on them in every step.
        if (rbi->body->rigid->getActivationState() != DISABLE_DEACTIVATION)
            rbi->body->rigid->forceActivationState(DISABLE_DEACTIVATION);
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i]->state().rigidbody) StepWheel(*wheels_[i], *this, dt);
}

// Copies simulated poses to the transforms. Kinematic bodies are skipped because there the
// transform leads, and sleeping ones because their pose has not changed.
void PhysicsWorld::WriteBack() {
    for (auto& bp : bodies_) {
        Body& b = *bp;
        if (!b.rigidbody || b.rigidbody->isKinematic || !b.rigid->isActive()) continue;
        Rigidbody* rb = b.rigidbody;
        // Spin above the body's maxAngularVelocity (0: no cap) is scaled back to it about the same axis,
        // so a hard hit cannot leave a car or a prop spinning wildly.
        btVector3 w = b.rigid->getAngularVelocity();
        const float maxW = rb->maxAngularVelocity;
        // Squares are compared first, so the root is taken just when the cap applies. A spin of 14
        // under a cap of 7 is multiplied by 7 / 14 and keeps its axis.
        if (maxW > 0 && w.length2() > maxW * maxW) b.rigid->setAngularVelocity(w * (maxW / w.length()));
        const btTransform& t = b.rigid->getWorldTransform();
        const Quat q = FromBt(t.getRotation());
        // Undoes the centre of mass offset that Rebuild applied: Bullet's origin is the centre of
        // mass, while the transform is the object's own origin.
        b.owner->transform.SetPositionAndRotation(FromBt(t.getOrigin()) - q * b.com, q);
        // Marks this write as known; otherwise the next step would take it for a teleport and wake
        // the body again.
        b.version = b.owner->transform.version();
    }
}

void PhysicsWorld::Step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative values.
    if (!(dt > 0)) return;
    Flush();
    SyncTeleports(dt);
    RunWheels(dt);
    // Taken after the wheels and before the solver, so collision callbacks can report the speed of
    // approach instead of what is left after the impact.
    for (auto& b : bodies_)
        if (b->rigid)
            b->lastLinear = b->rigid->getLinearVelocity(), b->lastAngular = b->rigid->getAngularVelocity();
    // Zero substeps makes Bullet take one step of exactly dt, without splitting it or saving up a
    // remainder.
    world_->stepSimulation(dt, 0);
    ++stepCount_;
    WriteBack();
    // Runs last because handlers may move, remove or destroy things, and by now all poses are
    // written.
    DeliverCallbacks();
}

// --- callbacks ----------------------------------------------------------------------------------

namespace {

// One callback waiting to be sent. All are collected before the first handler runs, so handlers
// cannot disturb the pair lists while these are being compared.
struct Delivery {
    SceneObject* to;
    Collider* other;
    int kind;  // 0 trigger enter, 1 trigger exit, 2 collision enter
    Collision collision;
};

void Send(std::vector<Delivery>& out, SceneObject* to, Collider* other, int kind, const Collision* col) {
    // One object can hear of the same collider through two pairs, such as a car whose solid body
    // and attached trigger both enter a zone. It is told once per kind, and for collisions the
    // first set of details is kept.
    for (auto& d : out)
        if (d.to == to && d.other == other && d.kind == kind) return;
    out.push_back({to, other, kind, col ? *col : Collision{}});
}

// The objects that hear about a body's collider: its own object, and the rigidbody's object when the
// collider sits on a child.
template <class F>
void Receivers(const Body* b, Collider* mine, F&& f) {
    // A body without a known collider falls back to the object that owns it.
    SceneObject* own = mine ? mine->gameObject : b->owner;
    f(own);
    SceneObject* rbObj =
        b->rigidbody ? b->rigidbody->gameObject : (b->attached ? b->attached->gameObject : nullptr);
    if (rbObj && rbObj != own) f(rbObj);
}

// Describes one contact from self's side, so it is called twice per pair with the roles swapped.
// Normals point towards self, and impulse sums the normal impulses of all points.
Collision MakeCollision(const btPersistentManifold* m, bool asBody0, const Body* self, const Body* other,
                        Collider* otherCollider) {
    Collision c;
    c.collider = otherCollider;
    c.gameObject = otherCollider ? otherCollider->gameObject : other->owner;
    c.rigidbody = other->rigidbody;
    Vec3 impulse;
    for (int i = 0; i < m->getNumContacts(); ++i) {
        const btManifoldPoint& p = m->getContactPoint(i);
        Vec3 n = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
        if (!asBody0) n = -n;
        impulse += n * p.getAppliedImpulse();
        c.contacts.push_back(
            {FromBt(asBody0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB()), n, p.getDistance()});
    }
    c.impulse = impulse;
    if (!c.contacts.empty()) {
        // Speeds are compared at the first contact point, with the part due to spin included (v +
        // w x r), so a spinning body hits harder than its centre alone would suggest.
        btVector3 at = ToBt(c.contacts[0].point);
        // As they met: the velocities from before the solver separated them.
        auto vel = [&](const Body* b) {
            if (!b->rigid) return Vec3{};
            return FromBt(b->lastLinear + b->lastAngular.cross(at - b->rigid->getCenterOfMassPosition()));
        };
        c.relativeVelocity = vel(self) - vel(other);
    }
    return c;
}

}  // namespace

// Finds the pairs touching now and compares them with those of the last step: pairs that are new
// give enter callbacks, and trigger pairs that are gone give exits. Contacts between solid bodies
// report their start and not their end.
void PhysicsWorld::DeliverCallbacks() {
    std::vector<Pair> triggers, contacts;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        Body* b0 = BodyOf(m->getBody0());
        Body* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        const bool trigger = b0->trigger || b1->trigger;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet also keeps points that are close but still apart. Triggers need a real
            // overlap, while solid bodies get a small tolerance because resting ones can hover
            // just off the surface.
            if (p.getDistance() > (trigger ? 0.0f : 0.001f)) continue;
            Pair pair{b0->id, b1->id, b0->ColliderAt(p.m_index0), b1->ColliderAt(p.m_index1), m};
            // The lower id goes first, so a pair compares equal whichever way Bullet lists it: ids
            // 7 and 3 become 3 and 7, with their colliders swapped along. The manifold keeps its
            // own order, which is why aIs0 is worked out later.
            if (pair.a > pair.b) std::swap(pair.a, pair.b), std::swap(pair.ca, pair.cb);
            (trigger ? triggers : contacts).push_back(pair);
            break;
        }
    }
    auto settle = [](std::vector<Pair>& v) {
        // Compounds can yield several manifolds for the same two bodies. The sort is stable and
        // compares ids alone, so the first one found is kept. The binary searches below depend on
        // this order.
        std::stable_sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(),
                            [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                v.end());
    };
    settle(triggers);
    settle(contacts);

    auto byId = [this](int id) -> Body* {
        for (auto& b : bodies_)
            if (b->id == id) return b.get();
        return nullptr;
    };
    // A sleeping body inside a volume stays inside: Bullet drops pairs of resting bodies.
    for (const Pair& old : triggerPairs_) {
        if (std::binary_search(triggers.begin(), triggers.end(), old)) continue;
        Body* a = byId(old.a);
        Body* b = byId(old.b);
        // Inserting at the lower bound keeps the list sorted. If either body is moving and awake,
        // the missing pair is taken as a real exit.
        if (a && b && !(Moving(a) && a->rigid->isActive()) && !(Moving(b) && b->rigid->isActive()))
            triggers.insert(std::lower_bound(triggers.begin(), triggers.end(), old), old);
    }

    std::vector<Delivery> out;
    for (const Pair& p : triggers)
        if (!std::binary_search(triggerPairs_.begin(), triggerPairs_.end(), p)) {
            Body* a = byId(p.a);
            Body* b = byId(p.b);
            Receivers(a, p.ca, [&](SceneObject* o) { Send(out, o, p.cb, 0, nullptr); });
            Receivers(b, p.cb, [&](SceneObject* o) { Send(out, o, p.ca, 0, nullptr); });
        }
    for (const Pair& p : triggerPairs_)
        if (!std::binary_search(triggers.begin(), triggers.end(), p)) {
            Body* a = byId(p.a);
            Body* b = byId(p.b);
            if (!a || !b) continue;
            Receivers(a, p.ca, [&](SceneObject* o) { Send(out, o, p.cb, 1, nullptr); });
            Receivers(b, p.cb, [&](SceneObject* o) { Send(out, o, p.ca, 1, nullptr); });
        }
    for (const Pair& p : contacts)
        if (!std::binary_search(contactPairs_.begin(), contactPairs_.end(), p)) {
            Body* a = byId(p.a);
            Body* b = byId(p.b);
            // The pair may have been swapped to put the lower id first, so the manifold is asked
            // which side a is on; a wrong answer would flip the normals.
            const bool aIs0 = BodyOf(p.manifold->getBody0()) == a;
            Collision ca = MakeCollision(p.manifold, aIs0, a, b, p.cb);
            Collision cb = MakeCollision(p.manifold, !aIs0, b, a, p.ca);
            Receivers(a, p.ca, [&](SceneObject* o) { Send(out, o, p.cb, 2, &ca); });
            Receivers(b, p.cb, [&](SceneObject* o) { Send(out, o, p.ca, 2, &cb); });
        }
    for (auto& p : contacts) p.manifold = nullptr;  // manifolds do not outlive the step
    for (auto& p : triggers) p.manifold = nullptr;
    // Stored before any handler runs, so a handler that removes a collider has its pairs dropped
    // from the current lists by Release.
    triggerPairs_ = std::move(triggers);
    contactPairs_ = std::move(contacts);

    for (auto& d : out) {
        // An earlier handler in this same round may have destroyed the receiver.
        if (d.to->destroyed()) continue;
        std::vector<Component*> comps;
        // Handlers may add components to the object, which would change its list under the loop,
        // so a copy is walked.
        for (auto& c : d.to->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            // Asked just before each call, since a handler that ran a moment ago may have switched
            // this component off.
            if (!c->isActiveAndEnabled()) continue;
            if (d.kind == 0)
                c->OnTriggerEnter(d.other);
            else if (d.kind == 1)
                c->OnTriggerExit(d.other);
            else
                c->OnCollisionEnter(d.collision);
        }
    }
}

}  // namespace nl
