#pragma once
// Input state the game reads: named axes ("Horizontal", "Vertical", "Jump", pointer axes), keys by
// name ("space", "n", "f9", "left"), the pointer and touches in screen pixels, and the accelerometer.
// Devices (SDL) and input scripts both write into it; a recorder sees every change in script form.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace nl {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin bottom left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    bool mouse = false;  // the desktop mouse standing in for a finger, not a touch on the screen
};

class Input {
public:
    static float GetAxis(const std::string& name);
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static const Touch& GetTouch(int i);
    static const std::vector<Touch>& touches();
    // Where the pointer last touched or pressed the screen.
    static Vec2 lastTouchPosition();
    static Vec3 acceleration();

    // Writers, from devices and scripts. Every one is recorded when a recorder is set.
    // An axis holds -1 to 1: values beyond clamp to the ends, NaN reads as 0 (logged once per axis).
    static void SetAxis(const std::string& name, float value);
    static void SetKey(const std::string& key, bool down);
    // Pointer or touch at pixel (x, y), origin bottom left; mouse for the desktop mouse's button.
    static void Pointer(int fingerId, Vec2 position, TouchPhase phase, bool mouse = false);
    static void SetAcceleration(const Vec3& a);

    // Forgets this frame's key presses (held keys stay held): an open dialog took them, so nothing
    // behind it reacts.
    static void ClaimKeyPresses();
    // Ends a frame: key and pointer edges are forgotten, ended touches removed.
    static void EndFrame();
    static void Reset();

    // Receives each change as one input-script command ("axis Vertical 1", "key space down", ...).
    static std::function<void(const std::string& command)> recorder;
};

}  // namespace nl
