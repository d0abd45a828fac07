/*
 * Hands the component registry a string name for each challenge component type, in one function
 * that keeps no state of its own.
 */
#include "world/challenges/challenges_module.h"

#include "engine/component_registry.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_icons.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/slider_decrease_value_over_time.h"
#include "world/challenges/timer_object.h"

namespace nl {

// Each string equals its class name, but nothing ties the two together: renaming a class leaves
// its string unchanged, and a lookup by name still needs the string given here.
void RegisterChallenges() {
    ComponentRegistry::Register<EventProperties>("EventProperties");
    ComponentRegistry::Register<CheckPointKeeper>("CheckPointKeeper");
    ComponentRegistry::Register<SpeedCameraKeeper>("SpeedCameraKeeper");
    ComponentRegistry::Register<EventIconSpawner>("EventIconSpawner");
    ComponentRegistry::Register<EventIconRotator>("EventIconRotator");
    ComponentRegistry::Register<EventIconKeeper>("EventIconKeeper");
    ComponentRegistry::Register<CheckpointRotator>("CheckpointRotator");
    ComponentRegistry::Register<TimerObject>("TimerObject");
    ComponentRegistry::Register<ChallengeRunner>("ChallengeRunner");
    ComponentRegistry::Register<SliderDecreaseValueOverTime>("SliderDecreaseValueOverTime");
}

}  // namespace nl
