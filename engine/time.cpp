/*
 * Defines the shared clock values and their starting state.
 */
#include "engine/time.h"

namespace nl {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::time = 0;
float Time::unscaledTime = 0;
float Time::fixedTime = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
int Time::maximumCatchUpSteps = 8;
int Time::frameCount = 0;
bool Time::inFixedStep = false;

// Statics outlive a run, so this repeats the initial values above, settings included; keep both
// lists in step.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumCatchUpSteps = 8;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace nl
