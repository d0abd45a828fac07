#pragma once
// The world's camera modes: chase ("TPS"), inside, hood and cinematic. The camera button cycles chase,
// inside and hood; the cinematic view is asked for by scene elements (the results screen, the "v" key,
// the input script) and shows the car from the shots under WorldHub::cinematicCameraPositionsParent,
// moving on to another shot after a short fade.
#include <random>
#include <string>

#include "engine/sequence.h"

namespace nl {

struct WorldState;
class Component;
class SceneObject;

class CameraModes {
public:
    CameraModes(WorldState& world, Component& host) : world_(world), host_(host) {}

    void ChangeCamera();
    void UseTPSCamera();
    void UseInsideCamera();
    void UseHoodCamera();
    void UseCinematicCamera();
    // Fades, waits a second of unscaled time, then moves the camera to another shot.
    void ChangeCinematicCameraPosition();
    void DisableCinematicFade();
    // Stops a running shot change (the results screen's continue and leave).
    void StopCinematicSequence();

    // The number of shots, and the shot the camera sits at (nullptr outside the cinematic view).
    int PositionCount() const;
    SceneObject* currentPosition = nullptr;
    // The shot a change moves to from a random step r (1 to 4) and the previous step, modulo one less
    // than the number of shots: the last child is a spare the rotation never reaches. With fewer than
    // two shots it stays at the first.
    static int NextPositionIndex(int r, int previousCinematicRandom, int count);
    std::mt19937 random{20261223};

private:
    Sequence ChangeCinematicSequence();
    void LeaveCinematic();
    void MoveCameraTo(SceneObject* position);
    void ShowMounts(bool inside, bool hood, bool wheels);
    WorldState& world_;
    Component& host_;
    SequenceHandle changeCo_ = 0;
};

}  // namespace nl
