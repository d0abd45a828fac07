#pragma once
// F9 writes the screen to the next free "screenshot" + count + ".png" in the game's screenshot folder.
#include "engine/component.h"

namespace nl {

class TakeScreenshot : public Component {
public:
    int screenshotCount = 0;
    void Update() override;

private:
    bool held_ = false;  // F9 held at the last frame
};

}  // namespace nl
