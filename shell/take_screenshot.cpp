#include "shell/take_screenshot.h"

#include "engine/input/input.h"
#include "engine/platform/screenshots.h"

namespace nl {

void TakeScreenshot::Update() {
    // An open dialog takes the frame's key presses, but a picture of it is still the player's: the key
    // going down is also seen from its held state.
    const bool held = Input::GetKey("f9");
    const bool pressed = Input::GetKeyDown("f9") || (held && !held_);
    held_ = held;
    if (!pressed) return;
    Screenshots::NextFreeCount(screenshotCount);
    Screenshots::Capture(screenshotCount);
}

}  // namespace nl
