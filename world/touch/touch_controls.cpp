/*
 * Copies the input axes and the nitro keys into the car each frame and passes settings, visibility
 * and resets on to the on-screen set. Update does nothing without a car, and the other methods do
 * nothing while the HUD has no set. Handbrake and nitro side effects run on a change of key state,
 * remembered in wasHandbrake_ and nitroHeld_.
 */
#include "world/touch/touch_controls.h"

#include <algorithm>

#include "car/vehicle_controller.h"
#include "controls/touch/touch_control_set.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "props/nitro_look.h"
#include "world/hud/tyre_grip.h"
#include "world/world_state.h"

namespace nl {

// A failed lookup is not remembered, so the next call searches again.
TouchControlSet* TouchControls::set() {
    if (!set_)
        if (SceneObject* o = world_.widgets.Find("TouchControls")) set_ = o->GetComponent<TouchControlSet>();
    return set_;
}

void TouchControls::Toggle() {
    if (TouchControlSet* s = set()) {
        s->alwaysShown = !s->alwaysShown;
        s->SetShown(s->alwaysShown);
    }
}

bool TouchControls::shown() {
    TouchControlSet* s = set();
    return s && s->shown;
}

void TouchControls::ApplySettings() {
    if (TouchControlSet* s = set()) s->ApplySettings();
}

void TouchControls::SetControllerType(int type) {
    if (TouchControlSet* s = set()) s->SetControllerType(type);
}

void TouchControls::Update(float) {
    VehicleController* c = world_.carController;
    if (!c) return;
    const float v = Input::GetAxis("Vertical"), hb = Input::GetAxis("Jump");
    // One axis feeds both pedals: -0.4 gives gas 0 and brake 0.4.
    c->gasInput = std::max(v, 0.0f);
    c->brakeInput = std::max(-v, 0.0f);
    c->steerInput = mathf::Clamp(Input::GetAxis("Horizontal"), -1, 1);
    c->handbrakeInput = mathf::Clamp01(hb);
    // The handbrake key does what the on-screen lever does: drift tyres, kept through a drift.
    const bool handDown = hb > 0.5f;
    if (handDown != wasHandbrake_) {
        wasHandbrake_ = handDown;
        // Letting go mid-drift leaves the drift tyres on; StuntScoring::FinalizeDrifting takes
        // them off when the drift ends.
        if (!TheManager::driftExtremeMode && (handDown || !c->driftingNow)) {
            TheManager::driftMode = handDown;
            tyres_.ApplyTyreMode();
        }
    }
    // The nitro key does what the NOS button does, its flame and blur included (the controller puts
    // them out when the boost ends).
    const bool nos = Input::GetKey("n") || Input::GetKey(kNosKey);
    c->boostInput = nos ? 1.51f : 1.0f;
    if (nos != nitroHeld_) {
        nitroHeld_ = nos;
        // Decided at the press alone: if CanStart refuses, holding the key does not try again.
        // Releasing clears the flag.
        TheManager::boosting = nos && nitro_look::CanStart(*c);
        if (TheManager::boosting) nitro_look::Show(true);
    }
}

void TouchControls::ResetInputs() {
    if (TouchControlSet* s = set()) s->ResetInputs();
}

}  // namespace nl
