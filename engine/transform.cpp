/*
 * Local position, rotation and scale are the stored state here; the world values are caches
 * rebuilt on read. World-space setters convert into the parent's frame and store the result
 * locally, which counts the change and marks the subtree stale. Points and vectors instead walk
 * the parent chain on each call, so they keep the skew that the multiplied world scale leaves out.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/scene.h"

namespace nl {

void Transform::RefreshWorld() const {
    // The same arithmetic as walking the chain on every read, so cached and fresh poses agree bit
    // for bit; the parent first, which keeps stale things below stale ones.
    if (parent_) {
        const World& up = parent_->world();
        world_.rotation = up.rotation * localRotation_;
        world_.scale = Vec3::Scale(up.scale, localScale_);
        world_.version = version_ + up.version * 31u;
    } else {
        world_ = {localRotation_, localScale_, version_};
    }
    stale_ &= ~kStalePose;
}

void Transform::RefreshPosition() const {
    if (parent_) {
        // TransformPoint reads only local values and would leave the parent's position mark set;
        // the parent's next MarkStale would then stop there, and this cached position would stay
        // old.
        parent_->position();  // only to keep the parent's mark fresh above this one
        position_ = parent_->TransformPoint(localPosition_);
    } else {
        position_ = localPosition_;
    }
    stale_ &= ~kStalePosition;
}

void Transform::MarkStale(unsigned char what) {
    // Stops only when all the asked bits are set: with just kStalePosition set, a request for pose
    // and position still goes on to the children.
    if ((stale_ & what) == what) return;
    stale_ |= what;
    for (Transform* c : children_) c->MarkStale(what);
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = localRotation_ * Vec3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: with offset 1 and scale 2, 7 becomes 6, then 3. An
// axis of zero scale has no way back and gives 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safe(p.x, localScale_.x), safe(p.y, localScale_.y), safe(p.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& local) const {
    Vec3 v = localRotation_ * Vec3::Scale(local, localScale_);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
    Vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    v = localRotation_.Inverse() * v;
    auto safe = [](float x, float s) { return s != 0.0f ? x / s : 0.0f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& e, Space space) {
    Quat q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change, since these values come through the old parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    MarkStale(kStaleAll);
    // Under another parent the object may have become active in the hierarchy.
    if (gameObject) gameObject->scene().StartsMayBeDue();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        // World scale 6 under a parent of scale 2 becomes local 3; where the parent's scale is 0
        // the world figure is kept.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto safe = [](float v, float d) { return d != 0.0f ? v / d : v; };
        localScale_ = {safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)};
    }
    // Counts the change even when the local pose was kept, and covers localScale_, which was
    // written directly.
    Touch();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace nl
