#pragma once
// The hub: cross-scene state and the operations every scene shares, all static, never instantiated.
// Each section is declared and defined by the folder that owns it (profile/progression_hub.h,
// car/car_hub.h, shell/shell_hub.h, props/props_hub.h, controls/controls_hub.h); TheManager only
// gathers them for the scenes above (race/, world/, garage/, app/), which write TheManager::name. A static
// member reached through several bases is one member, so the shared CarHub and ProgressionHub are not
// ambiguous.
#include "controls/controls_hub.h"
#include "props/props_hub.h"
#include "shell/shell_hub.h"

namespace nl {

struct TheManager : ShellHub, PropsHub, ControlsHub {
    // Puts every section back to its default (a new process, or between tests).
    static void Reset() {
        ResetProgression();
        ResetCars();
        ResetWorld();
        ResetShell();
        ResetProps();
        ResetControls();
    }
};

}  // namespace nl
