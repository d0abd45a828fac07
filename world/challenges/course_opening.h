#pragma once
// The steps the course challenges' starts share (time trial, parkour, street show), each called where
// the kind's own order has it.
#include <string>

#include "engine/math.h"
#include "world/hud/live_texts.h"

namespace nl {

class ChallengeHost;

// Free roam makes way: its top bar, the blur and the traffic go, the car stays where it stands, the
// game runs at normal speed and the car is heard again.
void ClearFreeRoamForCourse(ChallengeHost& h);
// What the diamond boost adds to the clock, for its button's text ("+5 秒"): eventLevelNoZero x 5
// seconds.
TextValues ExtraTimeValues(int eventLevelNoZero);
// The car waits at the start: the play HUD and the starter's wait panel up, the camera turned the
// start's way, the inputs let go and the car out of the driver's hands until the countdown's go.
void HoldCarAtStart(ChallengeHost& h, const Quat& facing);

}  // namespace nl
