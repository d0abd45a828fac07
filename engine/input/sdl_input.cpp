/*
 * Feeds SDL devices into the game's input along two paths. HandleSdlEvent acts at once on keys,
 * pad buttons, pointers and acceleration, while sticks, triggers and mouse motion become axis
 * values in UpdateDeviceAxes. Both share the single DeviceState behind D(), so mouse motion summed
 * by the events is spent, then cleared, by the next axis update. Pad buttons pass through two
 * tables to shared keys, and each pad remembers what it holds so that a repeat is dropped and an
 * unplugged pad lets go.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/screen.h"

namespace nl {

std::function<void()> onToggleFullscreen;

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kMouseAxisScale = 0.1f;  // pointer axes: pixels moved this frame x 0.1

struct Pad {
    SDL_GameController* controller = nullptr;
    std::set<int> buttons;
};

struct DeviceState {
    std::map<SDL_JoystickID, Pad> pads;        // open controllers by instance id
    std::map<SDL_FingerID, int> fingers;       // SDL finger -> game finger id
    std::map<std::string, float> lastWritten;  // axis values the devices wrote last
    // Pixels moved since the last UpdateDeviceAxes, with y growing upwards.
    float mouseDx = 0, mouseDy = 0;
    bool mouseDown = false;
    bool opened = false;
    std::vector<SDL_Sensor*> sensors;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

// The menu bindings, held beside the driving ones (B is NOS on the road and the back step in menus).
const char* MenuVirtualForButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_B:
            return kBackKey;
        case SDL_CONTROLLER_BUTTON_A:
            return kAcceptKey;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kMenuLeftKey;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kMenuRightKey;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kMenuUpKey;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kMenuDownKey;
        default:
            return nullptr;
    }
}
// One button may hold two shared keys at once, as B does with kNosKey here and kBackKey in the
// menu table. A has no entry here because UpdateDeviceAxes reads it from the pad as the handbrake.
const char* VirtualForButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_B:
            return kNosKey;
        case SDL_CONTROLLER_BUTTON_Y:
            return kCameraKey;
        case SDL_CONTROLLER_BUTTON_START:
            return kPauseKey;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kResetKey;
        default:
            return nullptr;
    }
}

// The range beyond the dead zone is stretched back to 0..1, so the output rises from 0 at its edge
// instead of jumping to 0.15. For example raw 18841 is 0.575, which gives (0.575 - 0.15) / 0.85 =
// 0.5. The clamp is for raw -32768, which lands just below -1.
float Stick(Sint16 raw) {
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    float a = std::fabs(v);
    if (a < kStickDeadZone) return 0;
    return std::copysign((a - kStickDeadZone) / (1 - kStickDeadZone), v);
}
float Trigger(Sint16 raw) { return std::clamp(raw / 32767.0f, 0.0f, 1.0f); }

// A value equal to the last one written is not sent again, and an axis first seen at 0 is only
// recorded. A stick going 0, 0.5, 0.5, 0 therefore calls SetAxis twice, with 0.5 and then with the
// 0 that lets the axis go.
void WriteAxis(const std::string& axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    auto [it, fresh] = D().lastWritten.try_emplace(axis, 0.0f);
    if (!fresh && it->second == value) return;
    if (fresh && value == 0) return;
    it->second = value;
    Input::SetAxis(axis, value);
}

// SDL counts y down from the top and the game counts it up from the bottom: on a screen 720 high,
// y 20 becomes 700.
Vec2 ToPixels(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::height - y)}; }

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // The same pad can be offered twice, by the loop in OpenInputDevices and by SDL's added
        // event. SDL counts opens, so the second one is closed again and the first handle stays
        // valid.
        if (D().pads.count(id))
            SDL_GameControllerClose(c);
        else
            D().pads[id].controller = c;
    }
}

void ClosePad(SDL_JoystickID id) {
    auto it = D().pads.find(id);
    if (it == D().pads.end()) return;
    // Held buttons are let go before the entry is erased. A button up arriving later would meet an
    // empty set and be dropped as a repeat, leaving the shared keys held.
    for (int b : it->second.buttons) {
        HoldSharedKey(VirtualForButton(b), false);
        HoldSharedKey(MenuVirtualForButton(b), false);
    }
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    D().pads.erase(it);
}

void Finger(const SDL_TouchFingerEvent& f, TouchPhase phase) {
    // SDL's finger copies of mouse clicks (SDL_HINT_MOUSE_TOUCH_EVENTS): the mouse events carry them.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    auto& fingers = D().fingers;
    int id;
    if (auto it = fingers.find(f.fingerId); it != fingers.end()) {
        id = it->second;
    } else {
        // A move or an end from a finger whose start was not seen has no number and is dropped.
        if (phase != TouchPhase::Began) return;
        id = 0;  // the lowest free number, so the first finger is the pointer
        std::set<int> used;
        // Numbers are reused: with fingers 0 and 1 down, lifting 0 makes the next touch 0 again
        // while the other stays 1.
        for (auto& [k, v] : fingers) used.insert(v);
        while (used.count(id)) ++id;
        fingers[f.fingerId] = id;
    }
    // SDL gives touch positions as 0..1 fractions of the window with y downwards, hence the
    // scaling and the flip.
    Vec2 p{f.x * Screen::width, (1.0f - f.y) * Screen::height};
    Input::Pointer(id, p, phase);
    // Erased only after the pointer call, so the end is reported under the same number as the
    // start.
    if (phase == TouchPhase::Ended) fingers.erase(f.fingerId);
}

}  // namespace

std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
            return "leftshift";
        case SDLK_RSHIFT:
            return "rightshift";
        case SDLK_LCTRL:
            return "leftctrl";
        case SDLK_RCTRL:
            return "rightctrl";
        case SDLK_LALT:
            return "leftalt";
        case SDLK_RALT:
            return "rightalt";
        default:
            break;
    }
    std::string out;
    // "Page Up" becomes "pageup" and "F11" becomes "f11", the form HandleSdlEvent compares with.
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // bytes of non-ASCII key names can be.
    for (const char* p = SDL_GetKeyName(key); p && *p; ++p)
        if (*p != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    // A key SDL has no name for still gets a distinct one from its code.
    return out.empty() ? "key" + std::to_string(static_cast<int>(key)) : out;
}

Vec3 AccelerationForScreen(const float v[3], SDL_DisplayOrientation orientation) {
    // SDL reports the reaction to gravity in m/s^2; the game reads gravity itself in g.
    const float g = SDL_STANDARD_GRAVITY;
    const float x = -v[0] / g, y = -v[1] / g, z = -v[2] / g;
    // Only x and y turn with the screen, as the rotation is about z. With the device's right side
    // up, v is (9.8, 0, 0) and x is -1, so landscape returns (0, -1, 0): gravity points down the
    // screen.
    switch (orientation) {
        case SDL_ORIENTATION_LANDSCAPE:
            return {-y, x, z};
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            return {y, -x, z};
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return {-x, -y, z};
        default:
            return {x, y, z};
    }
}

void HandleSdlEvent(const SDL_Event& e) {
    auto& d = D();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so a held key counts as one press.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const std::string name = KeyName(e.key.keysym.sym);
            PressKey(name, down);
            if (down && name == "f11" && onToggleFullscreen) onToggleFullscreen();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            d.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            // The mouse shares pointer 0 with the first finger.
            Input::Pointer(0, ToPixels(e.button.x, e.button.y),
                           d.mouseDown ? TouchPhase::Began : TouchPhase::Ended, true);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Several motion events can arrive in one frame, so they are summed; y is subtracted
            // to make up positive.
            d.mouseDx += static_cast<float>(e.motion.xrel);
            d.mouseDy -= static_cast<float>(e.motion.yrel);
            Input::Pointer(0, ToPixels(e.motion.x, e.motion.y), TouchPhase::Moved, true);
            break;
        case SDL_FINGERDOWN:
            Finger(e.tfinger, TouchPhase::Began);
            break;
        case SDL_FINGERMOTION:
            Finger(e.tfinger, TouchPhase::Moved);
            break;
        case SDL_FINGERUP:
            Finger(e.tfinger, TouchPhase::Ended);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in which; for a removed one it is the
            // instance id that keys the pads.
            OpenPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = d.pads.find(e.cbutton.which);
            // A pad with no open controller still gets an entry, so its buttons work while
            // UpdateDeviceAxes skips its sticks.
            if (it == d.pads.end()) it = d.pads.emplace(e.cbutton.which, Pad{}).first;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            auto& buttons = it->second.buttons;
            // Only a real change passes, which keeps each hold matched by one release.
            if (down == (buttons.count(e.cbutton.button) > 0)) break;
            if (down)
                buttons.insert(e.cbutton.button);
            else
                buttons.erase(e.cbutton.button);
            HoldSharedKey(VirtualForButton(e.cbutton.button), down);
            HoldSharedKey(MenuVirtualForButton(e.cbutton.button), down);
            break;
        }
        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
            if (s && SDL_SensorGetType(s) == SDL_SENSOR_ACCEL) {
                const int display = 0;
                Input::SetAcceleration(
                    AccelerationForScreen(e.sensor.data, SDL_GetDisplayOrientation(display)));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window had focus never arrive.
                ReleaseAllKeys();
            }
            break;
        default:
            break;
    }
}

void OpenInputDevices() {
    auto& d = D();
    if (d.opened) return;
    // Set before opening, so a subsystem that fails is not tried again every frame; ResetSdlInput
    // clears it.
    d.opened = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                if (SDL_Sensor* s = SDL_SensorOpen(i)) d.sensors.push_back(s);
}

void UpdateDeviceAxes() {
    auto& d = D();
    if (!d.opened && SDL_WasInit(SDL_INIT_VIDEO)) OpenInputDevices();
    // Keys and all pads add up, and WriteAxis clamps the sum: a key steer of 1 with a stick at 0.5
    // makes 1.5, written as 1.
    float steer = KeySteer();
    float gas = KeyGas();
    bool handbrake = KeyHandbrake();
    for (auto& [id, pad] : d.pads) {
        if (pad.controller) {
            steer += Stick(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
            gas += Trigger(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) -
                   Trigger(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        }
        if (pad.buttons.count(SDL_CONTROLLER_BUTTON_A)) handbrake = true;
    }
    WriteAxis("Horizontal", steer);
    WriteAxis("Vertical", gas);
    WriteAxis("Jump", handbrake ? 1.0f : 0.0f);
    // Seven pixels give 0.7; ten or more in one frame reach the clamp at 1.
    WriteAxis("Mouse X", d.mouseDx * kMouseAxisScale);
    WriteAxis("Mouse Y", d.mouseDy * kMouseAxisScale);
    // Without this a mouse at rest would keep its last motion on the axes.
    d.mouseDx = d.mouseDy = 0;
}

void ResetSdlInput() {
    auto& d = D();
    // DeviceState holds raw handles, so they must be closed before the assignment below drops
    // them. That assignment also clears opened, so a later UpdateDeviceAxes opens the devices
    // again.
    for (auto& [id, pad] : d.pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    for (auto* s : d.sensors) SDL_SensorClose(s);
    d = DeviceState{};
    ResetKeyBindings();
}

}  // namespace nl
