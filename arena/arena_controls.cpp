// The arena's controls: the input axes and the nitro key into the car's controller.
#include <algorithm>

#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "hub/the_manager.h"

namespace nl {

void ArenaManager::ReadDriverInput() {
    VehicleController* c = TheManager::carController;
    if (!c) return;
    const float v = Input::GetAxis("Vertical");
    c->gasInput = std::max(v, 0.0f);
    c->brakeInput = std::max(-v, 0.0f);
    c->steerInput = mathf::Clamp(Input::GetAxis("Horizontal"), -1, 1);
    c->handbrakeInput = mathf::Clamp01(Input::GetAxis("Jump"));
    // "n", left shift and a controller's B all hold the shared nitro key.
    PressNitro(Input::GetKey(kNosKey));
}

}  // namespace nl
