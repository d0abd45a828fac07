#pragma once
// The world's driving input: the keyboard and game controllers into the car every frame, and the
// on-screen set (controls/touch, the HUD's "TouchControls" object, spawned from the template
// "Controls/TouchControls") that the pause settings choose and tune. The on-screen set merges what it
// holds with the keys itself, so both drive at once.
#include <string>

namespace nl {

struct WorldState;
class TyreGrip;
class TouchControlSet;

class TouchControls {
public:
    TouchControls(WorldState& world, TyreGrip& tyres) : world_(world), tyres_(tyres) {}

    // The on-screen set in the HUD, found on first use; nullptr when the HUD has none.
    TouchControlSet* set();
    // One frame of keys and controller into the car (the handbrake key also sets the drift tyres).
    void Update(float dt);
    // The "t" key and the settings button: keep the on-screen set up, or let it hide again.
    void Toggle();
    bool shown();
    // The stored settings again (after the pause settings changed them).
    void ApplySettings();
    void SetControllerType(int type);
    // Neutral inputs for the on-screen set: every pedal, arrow, the wheel and the handbrake let go.
    void ResetInputs();

private:
    WorldState& world_;
    TyreGrip& tyres_;
    TouchControlSet* set_ = nullptr;
    bool wasHandbrake_ = false, nitroHeld_ = false;
};

}  // namespace nl
