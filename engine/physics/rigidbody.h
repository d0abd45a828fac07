#pragma once
// A dynamic (or kinematic) body: moves its object as physics moves it. Setting the transform of an
// object with a rigidbody teleports the body at the next step.
#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    unsigned constraints = FreezeNone;
    float maxAngularVelocity = 7;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    // Centre of mass in the object's local space; set it to move it.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;
    Vec3 position() const;  // the body's pose as physics has it; a kinematic body's is its transform's
    Quat rotation() const;
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 inertiaTensor() const;

    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localT, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    Rigidbody();
    ~Rigidbody() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nl
