/*
 * Defines the static state shared by the driving controls; ResetControls restores the boost values
 * but leaves the tyre callback alone.
 */
#include "controls/controls_hub.h"

namespace nl {

bool ControlsHub::boosting = false;
float ControlsHub::lastFov = 0;
bool ControlsHub::useBlurEffect = true;
void (*ControlsHub::applyTyreBehaviour)() = nullptr;

void ControlsHub::ResetControls() {
    boosting = false;
    lastFov = 0;
    useBlurEffect = true;
}

}  // namespace nl
