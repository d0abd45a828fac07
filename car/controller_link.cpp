/*
 * Lets code work with a car's controller and collision component through plain functions that
 * accept null. With a null target the getters return null or a neutral value and the setters do
 * nothing, so callers can use them on a car that lacks the component. Values go straight to the
 * component's fields, without range checks.
 */
#include "car/controller_link.h"

#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "engine/scene_object.h"

namespace nl::controller_link {

VehicleController* Find(SceneObject* car) { return car ? car->GetComponent<VehicleController>() : nullptr; }
WheelCollider* FrontWheel(VehicleController* c) { return c ? c->frontWheel : nullptr; }
WheelCollider* RearWheel(VehicleController* c) { return c ? c->rearWheel : nullptr; }
SceneObject* Chassis(VehicleController* c) { return c ? c->chassis : nullptr; }
// Without a controller the direction reads 1, not 0.
int Direction(VehicleController* c) { return c ? c->direction : 1; }
void RepairBody(VehicleController* c) {
    if (c) c->RepairBody();
}
void SetOffroadParticles(VehicleController* c, SceneObject* particles) {
    if (c) c->SetOffroadParticles(particles);
}
void SetMaxEnginePitch(VehicleController* c, float pitch) {
    if (c) c->maxEngineSoundPitch = pitch;
}
void SetNosAmount(VehicleController* c, float amount) {
    if (c) c->nosAmount = amount;
}
float Acceleration(VehicleController* c) { return c ? c->acceleration : 0; }
float WantedRot(VehicleController* c) { return c ? c->wantedRot : 0; }
bool Grounded(SceneObject* car) {
    auto* cc = FindCarCollision(car);
    // A car without a CarCollision, or no car, counts as standing on the ground.
    return cc ? cc->grounded : true;
}
CarCollision* FindCarCollision(SceneObject* car) { return car ? car->GetComponent<CarCollision>() : nullptr; }
void SetPerformance(VehicleController* c, const Performance& p) {
    if (!c) return;
    // All seven values are overwritten together, so the caller has to fill the whole Performance,
    // not just what changed.
    c->engineTorque = p.engineTorque;
    c->maxspeed = p.maxSpeed;
    c->steerHelperLinearVelStrength = p.steerHelperStrength;
    c->gearShiftingDelay = p.gearShiftDelay;
    c->turboStrength = p.turboStrength;
    c->brakeTorque = p.brakeTorque;
    c->useTurbo = p.turboEnabled;
}

}  // namespace nl::controller_link
