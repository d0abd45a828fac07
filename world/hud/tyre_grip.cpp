/*
 * Switches the front and rear wheel colliders between fixed slippery curves and their own stock
 * friction, as TheManager::driftMode says. Each wheel's stock is recorded before its first change,
 * so grip restores the original values however often the mode is applied.
 */
#include "world/hud/tyre_grip.h"

#include "car/vehicle_controller.h"
#include "hub/the_manager.h"
#include "world/world_state.h"

namespace nl {

void TyreGrip::ApplyTyreMode() {
    VehicleController* c = world_.carController;
    if (!c) return;
    for (WheelCollider* w : {c->frontWheel, c->rearWheel}) {
        if (!w) continue;
        auto it = stock_.find(w);
        if (it == stock_.end())
            it = stock_.emplace(w, Stock{w->forwardFriction, w->sidewaysFriction, w->forceAppPointDistance})
                     .first;
        if (TheManager::driftMode) {
            w->forwardFriction.extremumSlip = 0.25f, w->forwardFriction.extremumValue = 1;
            w->forwardFriction.asymptoteSlip = 0.8f, w->forwardFriction.asymptoteValue = 0.5f;
            w->sidewaysFriction.extremumSlip = 0.4f, w->sidewaysFriction.extremumValue = 1;
            w->sidewaysFriction.asymptoteSlip = 0.5f, w->sidewaysFriction.asymptoteValue = 0.75f;
            // Starts from the wheel's current value: 0 becomes 0.1, 0.3 stays and 2 becomes 1.
            w->forceAppPointDistance = mathf::Clamp(w->forceAppPointDistance, 0.1f, 1);
        } else {
            w->forwardFriction = it->second.forward;
            w->sidewaysFriction = it->second.sideways;
            w->forceAppPointDistance = it->second.forceApp;
        }
    }
}

}  // namespace nl
