/*
 * Ticks the clock in two checks within one update, so the frame that takes the time from 0.01 to
 * below zero also writes the zeros and reports the loss.
 */
#include "world/challenges/timer_object.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "world/challenges/challenge_runner.h"

namespace nl {

void TimerObject::Update() {
    if (!mc || !mc->host) return;
    if (time > 0) {
        time -= Time::deltaTime;
        mc->h().SetText(mc->currentTimerLabel, ChallengeRunner::ClockText(time));
    }
    if (time <= 0) {
        mc->h().SetText(mc->currentTimerLabel, "00:00:00");
        gameObject->SetActive(false);  // so the loss is reported once
        mc->FailedEvent();
    }
}

}  // namespace nl
