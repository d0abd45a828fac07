#pragma once
// The few members of the vehicle controller that the car assembly and the performance step reach,
// gathered in one place (car/controller_link.cpp) so the hub's code does not depend on its layout.
#include <vector>

namespace nl {

class SceneObject;
class Transform;
class VehicleController;
class WheelCollider;
class CarCollision;

namespace controller_link {

VehicleController* Find(SceneObject* car);
WheelCollider* FrontWheel(VehicleController* c);
WheelCollider* RearWheel(VehicleController* c);
SceneObject* Chassis(VehicleController* c);
int Direction(VehicleController* c);
void RepairBody(VehicleController* c);
void SetOffroadParticles(VehicleController* c, SceneObject* particles);
void SetMaxEnginePitch(VehicleController* c, float pitch);
void SetNosAmount(VehicleController* c, float amount);
// Change of horizontal speed in the last physics step, and the body roll the lean aims at (degrees).
float Acceleration(VehicleController* c);
float WantedRot(VehicleController* c);
// The car-collision dispatcher's ground flag; true when the car has none.
bool Grounded(SceneObject* car);
CarCollision* FindCarCollision(SceneObject* car);

struct Performance {
    float engineTorque, maxSpeed, steerHelperStrength, gearShiftDelay, turboStrength, brakeTorque;
    bool turboEnabled;
};
void SetPerformance(VehicleController* c, const Performance& p);

}  // namespace controller_link
}  // namespace nl
