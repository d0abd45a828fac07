#pragma once
// The way to the next checkpoint while a course runs (a time trial, a drift contest along
// checkpoints, a parkour course): the world's navigation arrow ("Misc/NavArrow") hovers over the car
// and turns towards the checkpoint marker; it goes when the run ends.
#include "engine/component.h"

namespace nl {

class ChallengeRunner;
class SceneObject;

class CheckpointArrow : public Component {
public:
    SceneObject* arrow = nullptr;  // spawned on the first course
    // Over the roof, under the chase camera's line to the dashboard at the top of the screen.
    static constexpr float kHover = 2.0f;

    // The marker the arrow should point at now, or nullptr when no course runs.
    static SceneObject* NextCheckpoint(const ChallengeRunner* runner);

    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace nl
