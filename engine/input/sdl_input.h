#pragma once
// SDL2 devices feeding nl::Input: keyboard, mouse, touch, game controllers and the accelerometer.
// The window backend passes every event to HandleSdlEvent and calls UpdateDeviceAxes once a frame
// after its event loop. Bindings are listed in docs/CONTROLS.md.
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/math.h"

namespace nl {

// Keys held by more than one binding, read by the game instead of the physical keys.
inline constexpr const char* kNosKey = "nos";        // N, left shift, controller B
inline constexpr const char* kCameraKey = "camera";  // C, controller Y
inline constexpr const char* kPauseKey = "pause";    // Escape, controller Start
// Menu keys: the back step, the accept, and left and right through lists and carousels.
inline constexpr const char* kBackKey = "back";            // Escape, controller B
inline constexpr const char* kAcceptKey = "accept";        // Return, controller A
inline constexpr const char* kMenuLeftKey = "menuleft";    // Left arrow, A, controller d-pad left
inline constexpr const char* kMenuRightKey = "menuright";  // Right arrow, D, controller d-pad right
inline constexpr const char* kMenuUpKey = "menuup";        // Up arrow, W, controller d-pad up
inline constexpr const char* kMenuDownKey = "menudown";    // Down arrow, S, controller d-pad down
inline constexpr const char* kResetKey = "reset";          // R, controller Back: the car back on the road

void HandleSdlEvent(const SDL_Event& event);
// Writes the axes from the held keys, sticks and triggers. An axis is written only when the devices
// change it, so an input script can drive the same axes while no device is touched.
void UpdateDeviceAxes();
// Opens game controllers and the accelerometer (done on the first UpdateDeviceAxes once a window
// exists; the backend may call it earlier).
void OpenInputDevices();

// Called when F11 goes down (the window backend toggles fullscreen).
extern std::function<void()> onToggleFullscreen;

// The game's name for an SDL key: lowercase, no spaces ("left", "space", "f9", "leftshift", "escape").
std::string KeyName(SDL_Keycode key);
// An accelerometer reading (m/s^2, device axes) in the screen's axes and in g, lying face up giving
// (0, 0, -1), for the given display orientation.
Vec3 AccelerationForScreen(const float values[3], SDL_DisplayOrientation orientation);

// Forgets held keys, buttons and fingers (tests, focus loss).
void ResetSdlInput();

}  // namespace nl
