/*
 * Puts the car camera into one of its views and records the choice in WorldState. Each driving
 * view first runs LeaveCinematic, which ends a pending shot change and gives the camera back to
 * its follow logic, and then sets the vehicle camera's mode, the car parts to show and the lens
 * flares. The cinematic view works the other way: it hangs the camera under a shot object and
 * switches the camera component off. The usingCinematicCamera flag ties the two together, since
 * shot changes run only while it is set and leaving does its full clean-up only then.
 */
#include "world/pause/camera_modes.h"

#include "car/car_records.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/platform/adverts.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_components.h"
#include "hub/the_manager.h"
#include "world/world_hub.h"
#include "world/world_state.h"

namespace nl {

namespace {
// Where the camera sits below its mount or shot, as the mounts are authored.
const Vec3 kMountOffset{0, 0, 3};

// Null and destroyed objects are skipped, so callers can pass mounts and shots without checking
// them first.
void Show(SceneObject* o, bool on) {
    if (o && !o->destroyed()) o->SetActive(on);
}
SceneObject* Mount(Transform* t) { return t ? t->gameObject : nullptr; }
}  // namespace

// A missing or destroyed parent counts as no shots, which makes the cinematic calls return before
// they touch it.
int CameraModes::PositionCount() const {
    SceneObject* p = WorldHub::cinematicCameraPositionsParent;
    return p && !p->destroyed() ? static_cast<int>(p->transform.childCount()) : 0;
}

// With 5 shots, a step of 3 and a previous value of 2, the result is (3 + 2) % 4 = 1. The early
// return also keeps a count of 1 from causing a division by zero.
int CameraModes::NextPositionIndex(int r, int previousCinematicRandom, int count) {
    if (count < 2) return 0;
    return (r + previousCinematicRandom) % (count - 1);
}

void CameraModes::ShowMounts(bool inside, bool hood, bool wheels) {
    if (CarKeeper* k = TheManager::carKeeper) {
        Show(Mount(k->insideCameraTransform), inside);
        Show(Mount(k->hoodCameraTransform), hood);
        Show(k->wheelTransforms, wheels);
    }
}

void CameraModes::ChangeCamera() {
    Adverts::ShowBanner();
    // The mode number cycles chase, inside, hood; anything past the hood (the cinematic view) goes
    // back to the chase camera.
    const int next = world_.currentCameraModeNumber >= 2 ? 0 : world_.currentCameraModeNumber + 1;
    if (next == 0) UseTPSCamera();
    else if (next == 1) UseInsideCamera();
    else UseHoodCamera();
    if (world_.effectAudioSource && world_.generalClick)
        world_.effectAudioSource->PlayOneShot(world_.generalClick);
}

// The pending change and the fade go even when the cinematic view is off; the rest runs only when
// it is on. The camera is detached before the shot and its parent are hidden, so it is not left
// under an inactive object.
void CameraModes::LeaveCinematic() {
    StopCinematicSequence();
    DisableCinematicFade();
    if (!world_.usingCinematicCamera) return;
    world_.usingCinematicCamera = false;
    if (CarCamera* cam = TheManager::carCamera) {
        cam->transform->SetParent(nullptr, true);
        cam->SetEnabled(true);
    }
    Show(currentPosition, false);
    currentPosition = nullptr;
    Show(WorldHub::cinematicCameraPositionsParent, false);
}

// The flares follow headLightsOn here, while the inside and hood views force them off without
// changing that flag, so coming back to chase restores them.
void CameraModes::UseTPSCamera() {
    LeaveCinematic();
    if (TheManager::carCamera) TheManager::carCamera->ChangeMode(VehicleCamera::Chase);
    world_.currentCameraMode = "TPS";
    ShowMounts(false, false, true);
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(world_.headLightsOn);
    world_.currentCameraModeNumber = 0;
}

void CameraModes::UseInsideCamera() {
    LeaveCinematic();
    ShowMounts(true, false, false);
    // The vehicle camera's first-person mode rides the inside mount itself.
    if (TheManager::carCamera) TheManager::carCamera->ChangeMode(VehicleCamera::FirstPerson);
    world_.currentCameraMode = "Inside";
    world_.currentCameraModeNumber = 1;
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(false);
}

void CameraModes::UseHoodCamera() {
    LeaveCinematic();
    ShowMounts(false, true, false);
    if (TheManager::carCamera) TheManager::carCamera->ChangeMode(VehicleCamera::Wheel);
    world_.currentCameraMode = "Hood";
    world_.currentCameraModeNumber = 2;
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(false);
}

// Overwrites currentPosition without hiding the shot it held, so callers hide the old one first;
// LeaveCinematic hides just the latest.
void CameraModes::MoveCameraTo(SceneObject* position) {
    CarCamera* cam = TheManager::carCamera;
    if (!position || !cam) return;
    currentPosition = position;
    // The shot holds the camera: the follow logic rests until another mode takes it back.
    cam->SetEnabled(false);
    cam->transform->SetParent(&position->transform, false);
    Show(position, true);
    cam->transform->SetLocalPosition(kMountOffset);
    cam->transform->SetLocalRotation(Quat{});
}

// Calling this while already in the cinematic view is allowed: the pending change is stopped, the
// old shot hidden and a new one drawn.
void CameraModes::UseCinematicCamera() {
    const int n = PositionCount();
    if (n == 0 || !TheManager::carCamera) return;  // a world without shots keeps its camera
    StopCinematicSequence();
    world_.usingCinematicCamera = true;
    Show(WorldHub::cinematicCameraPositionsParent, true);
    TheManager::carCamera->ChangeMode(VehicleCamera::FirstPerson);
    // The draw covers 0 to n - 2, so 5 shots give 0 to 3 and the last child is left out. A single
    // shot needs its own case because the range would be 0 to -1.
    world_.previousCinematicRandom = n < 2 ? 0 : std::uniform_int_distribution<int>(0, n - 2)(random);
    Show(currentPosition, false);
    MoveCameraTo(WorldHub::cinematicCameraPositionsParent->transform.GetChild(world_.previousCinematicRandom)
                     ->gameObject);
    world_.currentCameraMode = "Cinematic";
    if (CarKeeper* k = TheManager::carKeeper) {
        Show(Mount(k->insideCameraTransform), false);
        Show(Mount(k->hoodCameraTransform), false);
        Show(k->wheelTransforms, true);
    }
}

// A second request during the fade stops the first and starts its wait again, so one change at
// most is pending.
void CameraModes::ChangeCinematicCameraPosition() {
    if (!world_.usingCinematicCamera) return;
    StopCinematicSequence();
    changeCo_ = host_.StartSequence(ChangeCinematicSequence());
}

Sequence CameraModes::ChangeCinematicSequence() {
    world_.widgets.FadeIn("finishedEventCinematicFade");
    co_await WaitUnscaled(1);
    const int n = PositionCount();
    // Checked again because the view or the shots may have gone during the one-second wait.
    if (!world_.usingCinematicCamera || n == 0) co_return;
    Show(currentPosition, false);
    const int r = std::uniform_int_distribution<int>(1, 4)(random);
    const int index = NextPositionIndex(r, world_.previousCinematicRandom, n);
    world_.previousCinematicRandom = r;  // the step, not the index: the next change adds to it
    SceneObject* shot = WorldHub::cinematicCameraPositionsParent->transform.GetChild(index)->gameObject;
    MoveCameraTo(shot);
    if (auto* tween = shot->GetComponent<TweenPosition>()) tween->Replay();
    // The sequence has finished, so its handle is cleared and a later stop has nothing to act on.
    changeCo_ = 0;
}

void CameraModes::StopCinematicSequence() {
    if (changeCo_) host_.StopSequence(changeCo_);
    changeCo_ = 0;
}

void CameraModes::DisableCinematicFade() { world_.widgets.SetShown("finishedEventCinematicFade", false); }

}  // namespace nl
