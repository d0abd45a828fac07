#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace nl {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* const gameObject;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p, Touch(); }
    void SetLocalRotation(const Quat& q) { localRotation_ = q.Normalized(), Touch(); }
    void SetLocalScale(const Vec3& s) { localScale_ = s, Touch(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const {
        if (stale_ & kStalePosition) RefreshPosition();
        return position_;
    }
    Quat rotation() const { return world().rotation; }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    // Scale in world space, ignoring any skew the parents' rotations would add.
    Vec3 lossyScale() const { return world().scale; }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return rotation().Inverse() * world; }
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a "a/b/c" path of child names (inactive children included).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Counts every change of this transform or of a parent's, so caches (physics, render) can tell.
    unsigned version() const { return world().version; }

private:
    // The world pose and activity are kept from one change to the next: a change of local pose or
    // parent marks this transform and everything below it stale, and a read brings the stale chain
    // up to date from the top down. Something stale has only stale things below it, so a mark
    // stops where it meets one, and objects that stand still cost nothing. The position has a mark
    // of its own: many moving objects (wheels) are asked their rotation but never their position.
    enum Stale : unsigned char { kStalePose = 1, kStalePosition = 2, kStaleActivity = 4 };
    static constexpr unsigned char kStaleAll = kStalePose | kStalePosition | kStaleActivity;
    struct World {
        Quat rotation;
        Vec3 scale;
        unsigned version = 0;
    };
    const World& world() const {
        if (stale_ & kStalePose) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    void RefreshPosition() const;
    void MarkStale(unsigned char what);
    void Touch() { ++version_, MarkStale(kStalePose | kStalePosition); }
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
    mutable World world_;
    mutable Vec3 position_;
    mutable unsigned char stale_ = kStaleAll;
    friend class SceneObject;
    friend class Scene;
};

}  // namespace nl
