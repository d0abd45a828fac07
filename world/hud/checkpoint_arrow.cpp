/*
 * Each frame, after the other updates, looks for a live checkpoint marker and points one reusable
 * arrow at it, or hides the arrow when there is none. The arrow is kept between courses.
 */
#include "world/hud/checkpoint_arrow.h"

#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/areas/area_components.h"
#include "world/challenges/challenge_runner.h"

namespace nl {

SceneObject* CheckpointArrow::NextCheckpoint(const ChallengeRunner* r) {
    if (!r || r->checkpoints.empty()) return nullptr;
    if (r->state() != ChallengeRunner::State::Running && r->state() != ChallengeRunner::State::Starting)
        return nullptr;
    SceneObject* marker = r->checkpointCollider;
    // A marker that is destroyed or switched off counts as no checkpoint, even in a running
    // course.
    return marker && !marker->destroyed() && marker->activeInHierarchy() ? marker : nullptr;
}

void CheckpointArrow::LateUpdate() {
    SceneObject* target =
        TheManager::carObject ? NextCheckpoint(scene().FindComponent<ChallengeRunner>()) : nullptr;
    // Forgetting a destroyed arrow lets a new one be spawned below.
    if (arrow && arrow->destroyed()) arrow = nullptr;
    if (!target) {
        if (arrow && arrow->activeSelf()) arrow->SetActive(false);
        return;
    }
    if (!arrow) {
        arrow = Resources::TrySpawn("Misc/NavArrow", nullptr, &scene());
        // A failed spawn is tried again next frame while there is a target.
        if (!arrow) return;
        arrow->name = "CheckpointArrow";
    }
    if (auto* nav = arrow->GetComponent<NavArrow>()) {
        nav->target = &target->transform;
        nav->carTransform = &TheManager::carObject->transform;
        nav->above = {0, kHover, 0};
        // Placed now, so it never shows a frame where it was last.
        if (!arrow->activeSelf()) {
            arrow->SetActive(true);
            nav->LateUpdate();
        }
    }
}

void CheckpointArrow::OnDisable() {
    // With this component off, LateUpdate can no longer hide the arrow.
    if (arrow && !arrow->destroyed()) arrow->SetActive(false);
}

}  // namespace nl
