#pragma once
// The driving camera: a conventional follow camera with chase, first-person, wheel, fixed, cinematic,
// top and orbit modes, plus the game's additions: the chase distance breathes with the car's
// acceleration (eased, and never so close that the car fills the picture), the height leads with the
// wheels on the ground, the first-person view leans against the body roll of the two-wheel physics
// model, and the camera keeps clear of walls and posts.
#include "car/car_camera.h"
#include "engine/math.h"

namespace nl {

class Camera;
class Rigidbody;
class SceneObject;
class Transform;
class VehicleController;

class VehicleCamera : public CarCamera {
public:
    enum Mode { Chase = 0, FirstPerson = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5, Orbit = 6 };
    static constexpr int kModeCount = 7;

    // mode, the chase range, distance and heights are in CarCamera, where the car reaches them.
    float speed = 0;  // smoothed forward speed of the car, km/h
    float targetFieldOfView = 60;
    float acceleration = 0, totalAcceleration = 0;
    float accelerationVertical = 0, lastVelocityVertical = 0, totalAccelerationVertical = 0;
    float wantedRot = 0;  // first-person counter-roll, degrees
    // Offset and turn an impact gives the pivot; they ease back to nothing.
    Vec3 collisionOffset;
    Quat collisionRotation;
    bool avoidWalls = true;
    float clearance = 0.35f;  // the camera keeps this far from walls, posts and poles
    // The chase distance factor as eased, its rate per second and the nearest it may come.
    float distanceFactor = 1, distanceFactorRate = 3, minimumDistanceFactor = 0.8f;
    float fixedModeRange = 60;  // the fixed camera jumps ahead once the car is this far away
    float topHeight = 25;
    float orbitDistance = 8, orbitSpeed = 90;

    // The followed car: its transform and rigid body (carController is in CarCamera).
    Transform* playerCar = nullptr;
    Rigidbody* rigid = nullptr;
    Camera* cam = nullptr;
    Transform* pivot = nullptr;  // child that carries the collision offset

    // What the camera reads from the car each frame (filled from the car, or by tests).
    struct CarState {
        Vec3 position;
        Quat rotation;
        Vec3 velocity;  // world
        float controllerAcceleration = 0;
        float controllerWantedRot = 0;  // body roll the controller aims at
        int direction = 1;
        bool grounded = true;
        float frontWheelHeight = 0, rearWheelHeight = 0;
    };

    // Follows that car (its direct child "c" or the car itself); nullptr stops following.
    void SetTarget(SceneObject* car) override;
    // Stores the mode and resets the camera for it.
    void ChangeMode(int newMode) override;
    void Shake(float strength) override;
    // One frame of follow logic against a given car state.
    void Step(const CarState& car, float dt);
    // The distance factor of the chase step for the current totalAcceleration.
    float ChaseDistanceFactor() const;
    CarState ReadCar() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;

private:
    void ChaseStep(const CarState& car, float dt);
    void FirstPersonStep(const CarState& car, float dt);
    void MountStep(Transform* mount, const CarState& car);
    void AvoidWalls(const Vec3& lookFrom);
    void PullInFrontOfWalls(const Vec3& lookFrom);
    void KeepClear(const Vec3& lookFrom);
    bool Blocked(const Vec3& at) const;
    Transform* carRoot_ = nullptr;
    Vec3 fixedSpot_;
    bool fixedPlaced_ = false;
    float orbitAngle_ = 0;
    float cinematicTime_ = 0;
    unsigned shakes_ = 0;
};

}  // namespace nl
