/*
 * Puts the scene, HUD and car into the states a course start needs, purely through calls on the
 * host passed in, and keeps nothing between calls.
 */
#include "world/challenges/course_opening.h"

#include "hub/the_manager.h"
#include "world/challenges/challenge_host.h"

namespace nl {

void ClearFreeRoamForCourse(ChallengeHost& h) {
    h.SetShown("topBarParent", false);
    h.SetBlur(false);
    h.KeepCarSamePlace();
    if (TheManager::trafficMode) h.SetTrafficShown(false);
    h.SetTimeScale(1);
    h.EnableCarSounds(true);
}

TextValues ExtraTimeValues(int eventLevelNoZero) {
    // The number travels as text: level 3 gives "15".
    return {{"seconds", std::to_string(eventLevelNoZero * 5)}};
}

void HoldCarAtStart(ChallengeHost& h, const Quat& facing) {
    h.SetShown("gamePlayParent", true);
    h.TurnCameraTo(facing);
    h.SetShown("starterWaitParent", true);
    h.ResetCarInputs();
    h.SetCarControl(false);
}

}  // namespace nl
