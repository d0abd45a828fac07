#pragma once
// The challenge clock: counts its time down in game time (so it stands still while paused), writes the
// clock text into the runner's current timer label, and reports a loss once when it reaches zero.
#include "engine/component.h"

namespace nl {

class ChallengeRunner;

class TimerObject : public Component {
public:
    float time = 0;                // seconds left
    ChallengeRunner* mc = nullptr; // the runner to report to
    void Update() override;
};

}  // namespace nl
