/*
 * Carries out the challenges' requests on the car, the HUD and the world. The car is looked up
 * through TheManager on each call rather than stored, so a changed car is picked up without
 * telling the host. Widget requests pass through ToWorld and ToChallengeHud, which decide
 * separately, so one request can reach both HUDs. The hooks are tested before they are called, so
 * the host also works with none of them set.
 */
#include "world/challenges/scene_challenge_host.h"

#include "car/car_camera.h"
#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/slider_decrease_value_over_time.h"

namespace nl {

SceneObject* SceneChallengeHost::Car() { return TheManager::carObject; }
VehicleController* SceneChallengeHost::CarController() { return TheManager::carController; }

// The controller's own speed value, or 0 when there is no controller, so callers need no check of
// their own.
float SceneChallengeHost::CarSpeedKmh() {
    VehicleController* c = TheManager::carController;
    return c ? c->speed : 0;
}

// Moves the transform and the rigid body together, since a body left at its old pose could pull
// the car back on the next physics step. Without a car nothing happens and carPlaced is not told.
void SceneChallengeHost::PlaceCar(const Vec3& position, const Quat& rotation) {
    SceneObject* car = TheManager::carObject;
    if (!car) return;
    car->transform.SetPositionAndRotation(position, rotation);
    if (VehicleController* c = TheManager::carController; c && c->rigid()) {
        Rigidbody* rb = c->rigid();
        // Both velocities are cleared, or the car would arrive still moving and spinning as it was
        // before.
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MovePosition(position);
        rb->MoveRotation(rotation);
    }
    if (CarCollision* cc = car->GetComponent<CarCollision>()) cc->Placed();
    // Comes last, so the listener hears of the placement once the transform, body and collision
    // component have all been updated.
    if (carPlaced) carPlaced(position, rotation);
}

void SceneChallengeHost::SetCarControl(bool canControl) {
    if (VehicleController* c = TheManager::carController) c->canControl = canControl;
}

void SceneChallengeHost::EnableCarController(bool enabled) {
    if (VehicleController* c = TheManager::carController) c->SetEnabled(enabled);
}

// The hook replaces the default entirely when it is set. In the default the neutral boost input is
// 1, not 0 like the others.
void SceneChallengeHost::ResetCarInputs() {
    if (resetCarInputs) return resetCarInputs();
    if (VehicleController* c = TheManager::carController) {
        c->gasInput = c->brakeInput = c->steerInput = c->handbrakeInput = 0;
        c->boostInput = 1;
    }
}

void SceneChallengeHost::SetHandbrakeInput(float value) {
    if (VehicleController* c = TheManager::carController) c->handbrakeInput = value;
}

// Stops the motion but leaves the pose alone. Forces can move the car again afterwards, so holding
// it still takes repeated calls.
void SceneChallengeHost::KeepCarSamePlace() {
    if (VehicleController* c = TheManager::carController; c && c->rigid()) {
        c->rigid()->SetVelocity({});
        c->rigid()->SetAngularVelocity({});
    }
}

void SceneChallengeHost::EnableCarSounds(bool on) { TheManager::EnableCarSounds(on); }
void SceneChallengeHost::RefillNOSTank() { TheManager::RefillNOSTank(); }

void SceneChallengeHost::UseCinematicCamera() {
    if (cinematicCamera) cinematicCamera();
}

void SceneChallengeHost::SetBlur(bool on) {
    if (freezeFrame) freezeFrame(on);
}

// A set hook takes over completely. Otherwise the camera's mode is changed only when it is not
// already the chase mode, so repeated calls do not restart it.
void SceneChallengeHost::UseChaseCamera() {
    if (chaseCamera) return chaseCamera();
    if (CarCamera* cam = TheManager::carCamera; cam && cam->mode != VehicleCamera::Chase)
        cam->ChangeMode(VehicleCamera::Chase);
}

// Without worldHas the answer is false for every widget, and all requests stay with the challenge
// HUD.
bool SceneChallengeHost::ToWorld(const std::string& w) const {
    // The offer is the challenges' own: it leads to their stake dialog.
    if (w == "eventTriggerParent" || w == "eventTitleLabel") return false;
    return worldHas && worldHas(w);
}

// Wallet widgets go to exactly one HUD, all others always come here too. If worldHas accepts both
// "cashLabel" and "pauseParent", the first goes to the world alone and the second to both.
bool SceneChallengeHost::ToChallengeHud(const std::string& w) const {
    // One wallet on screen: the world's top bar when it has one.
    if (w == "topBarParent" || w == "cashLabel" || w == "diamondLabel") return !ToWorld(w);
    return true;
}

// The pattern for the widget calls below. A wallet widget that the world claims relies on the
// matching world hook being set, because the challenge HUD is then passed over.
void SceneChallengeHost::SetShown(const std::string& w, bool shown) {
    if (ToWorld(w) && worldShown) worldShown(w, shown);
    if (ToChallengeHud(w)) hud.SetShown(w, shown);
}
void SceneChallengeHost::FadeIn(const std::string& w) {
    if (ToWorld(w) && worldFadeIn) worldFadeIn(w);
    if (ToChallengeHud(w)) hud.FadeIn(w);
}
void SceneChallengeHost::SetText(const std::string& w, const std::string& t) {
    if (ToWorld(w) && worldText) worldText(w, t);
    if (ToChallengeHud(w)) hud.SetText(w, t);
}
void SceneChallengeHost::ShowText(const std::string& w, const std::string& id, const TextValues& values) {
    if (ToWorld(w) && worldShowText) worldShowText(w, id, values);
    if (ToChallengeHud(w)) hud.ShowText(w, id, values);
}
void SceneChallengeHost::SetTextColor(const std::string& w, const Color& c) {
    if (ToWorld(w) && worldTextColor) worldTextColor(w, c);
    if (ToChallengeHud(w)) hud.SetTextColor(w, c);
}
void SceneChallengeHost::SetEnabled(const std::string& w, bool on) {
    if (ToWorld(w) && worldEnabled) worldEnabled(w, on);
    if (ToChallengeHud(w)) hud.SetEnabled(w, on);
}
void SceneChallengeHost::SetValue(const std::string& w, float v) {
    if (ToWorld(w) && worldValue) worldValue(w, v);
    if (ToChallengeHud(w)) hud.SetValue(w, v);
}
// Sets only how long a full bar takes to empty; the bar's current value is left as it is. Looks in
// the challenge HUD alone, and does nothing when the widget or its drain component is absent.
void SceneChallengeHost::DrainValue(const std::string& w, float seconds) {
    if (SceneObject* o = hud.Find(w))
        if (auto* d = o->GetComponent<SliderDecreaseValueOverTime>()) d->time = seconds;
}
void SceneChallengeHost::Replay(const std::string& w, const std::string& t) { hud.Replay(w, t); }

// Goes through SetText so that the routing picks the one wallet on screen.
void SceneChallengeHost::UpdateTopBar() {
    SetText("cashLabel", ChallengeRunner::N0(Prefs::GetInt("Cash")));
    SetText("diamondLabel", ChallengeRunner::N0(Prefs::GetInt("Diamond")));
}

void SceneChallengeHost::BackToFreeRoam() {
    if (freeRoamHud) freeRoamHud();
}

void SceneChallengeHost::SetTimeScale(float scale) { Time::timeScale = scale; }

// The starters' parent belongs to the scene and may be destroyed before the host, so the pointer
// is tested for both cases.
void SceneChallengeHost::SetStartersShown(bool shown) {
    if (events && !events->destroyed()) events->SetActive(shown);
}
void SceneChallengeHost::SetCashPickupsShown(bool shown) {
    if (showCashPickups) showCashPickups(shown);
}
void SceneChallengeHost::SetDetailAreasShown(bool shown) {
    if (showDetailAreas) showDetailAreas(shown);
}
void SceneChallengeHost::SetTrafficShown(bool shown) {
    if (showTraffic) showTraffic(shown);
}
void SceneChallengeHost::ExitNoGravityZone() {
    if (exitNoGravityZone) exitNoGravityZone();
}
void SceneChallengeHost::ReleaseUnusedResources() { Resources::UnloadUnused(); }
void SceneChallengeHost::FinishedScore() {
    if (finishedScore) finishedScore();
}

}  // namespace nl
