#include "car/controller_link.h"

#include "engine/scene_object.h"

namespace nl::controller_link {

// Placeholder until the vehicle controller lands.
VehicleController* Find(SceneObject*) { return nullptr; }
WheelCollider* FrontWheel(VehicleController*) { return nullptr; }
WheelCollider* RearWheel(VehicleController*) { return nullptr; }
SceneObject* Chassis(VehicleController*) { return nullptr; }
int Direction(VehicleController*) { return 1; }
void RepairBody(VehicleController*) {}
void SetOffroadParticles(VehicleController*, SceneObject*) {}
void SetMaxEnginePitch(VehicleController*, float) {}
void SetNosAmount(VehicleController*, float) {}
float Acceleration(VehicleController*) { return 0; }
float WantedRot(VehicleController*) { return 0; }
bool Grounded(SceneObject*) { return true; }
CarCollision* FindCarCollision(SceneObject*) { return nullptr; }
void SetPerformance(VehicleController*, const Performance&) {}

}  // namespace nl::controller_link
