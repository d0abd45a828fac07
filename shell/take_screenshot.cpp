/*
 * On F9, picks a free count before capturing, so an earlier picture is not overwritten.
 */
#include "shell/take_screenshot.h"

#include "engine/input/input.h"
#include "engine/platform/screenshots.h"

namespace nl {

void TakeScreenshot::Update() {
    if (!Input::GetKeyDown("f9")) return;
    Screenshots::NextFreeCount(screenshotCount);
    Screenshots::Capture(screenshotCount);
}

}  // namespace nl
