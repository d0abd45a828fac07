#include "controls/controls_hub.h"

namespace nl {

bool ControlsHub::boosting = false;
float ControlsHub::lastFov = 0;
bool ControlsHub::useBlurEffect = false;
MotionBlurEffect* ControlsHub::motionBlurEffect = nullptr;
SceneObject* ControlsHub::nosLightEffectParent = nullptr;
void (*ControlsHub::applyTyreBehaviour)() = nullptr;

void ControlsHub::ResetControls() {
    boosting = false;
    lastFov = 0;
    useBlurEffect = false;
    motionBlurEffect = nullptr;
    nosLightEffectParent = nullptr;
}

}  // namespace nl
