/*
 * Holds the input state in one shared struct that devices and scripts write and the game polls.
 * Writers change lasting state (held keys, axes, touches) and also mark edges, the presses and
 * releases of the current frame. EndFrame drops the edges, so it has to run after the frame's
 * readers. Changes to keys, axes and touches also go to the recorder as script text.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/key_bindings.h"
#include "engine/log.h"

namespace nl {

namespace {
struct State {
    std::map<std::string, float> axes;
    std::set<std::string> keys, keysDown, keysUp;
    std::set<std::string> nanAxes;  // axes already reported for a NaN, so a broken sensor logs once
    std::vector<Touch> touches;
    // pointerDown lasts until finger 0 ends; the other two are edges that EndFrame clears.
    bool pointerDown = false, pointerPressed = false, pointerReleased = false;
    Vec2 pointer, lastTouch;
    Vec3 acceleration{0, 0, -1};
};
// Built on first call, so it is ready even if another file's static initialiser writes input.
State& S() {
    static State s;
    return s;
}
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

std::function<void(const std::string&)> Input::recorder;

float Input::GetAxis(const std::string& name) {
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second;
}
bool Input::GetKey(const std::string& k) { return S().keys.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return S().keysDown.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return S().keysUp.count(k) > 0; }
bool Input::GetMouseButton(int b) { return b == 0 && S().pointerDown; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().pointerPressed; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().pointerReleased; }
Vec2 Input::mousePosition() { return S().pointer; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index outside the list throws std::out_of_range.
const Touch& Input::GetTouch(int i) { return S().touches.at(i); }
const std::vector<Touch>& Input::touches() { return S().touches; }
Vec2 Input::lastTouchPosition() { return S().lastTouch; }
Vec3 Input::acceleration() { return S().acceleration; }

void Input::SetAxis(const std::string& name, float value) {
    // A NaN would pass the clamp and go on into the car's inputs and its physics: it reads as the axis
    // let go. Infinities clamp to the ends like any value beyond them.
    if (std::isnan(value)) {
        if (S().nanAxes.insert(name).second)
            LogError("input axis \"" + name + "\" was given NaN; reading it as 0");
        value = 0;
    }
    value = std::clamp(value, -1.0f, 1.0f);
    // A new axis starts at 0, so a first write of 0 is not recorded.
    float& slot = S().axes[name];
    if (slot == value) return;
    slot = value;
    if (recorder) recorder("axis " + name + " " + Num(value));
}

void Input::SetKey(const std::string& k, bool down) {
    auto& s = S();
    // Repeats stop here: a device that resends a held key causes no second keysDown edge.
    if (down == (s.keys.count(k) > 0)) return;
    if (down) {
        s.keys.insert(k);
        s.keysDown.insert(k);
    } else {
        // A key pressed and released within one frame stays in keysDown and joins keysUp, so a
        // quick tap is still seen although GetKey is already false.
        s.keys.erase(k);
        s.keysUp.insert(k);
    }
    if (recorder) recorder("key " + k + (down ? " down" : " up"));
}

// Touches are matched by fingerId. Began adds one or restarts the one already there; other phases
// for an unknown finger change no touch, though finger 0 still moves the pointer.
void Input::Pointer(int fingerId, Vec2 position, TouchPhase phase, bool mouse) {
    auto& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        if (it == s.touches.end()) {
            s.touches.push_back({fingerId, position, {}, TouchPhase::Began, mouse});
        } else {
            it->deltaPosition = position - it->position;
            it->position = position;
            it->phase = TouchPhase::Began;
            it->mouse = mouse;
        }
        s.lastTouch = position;
        if (fingerId == 0) s.pointerDown = s.pointerPressed = true;
    } else if (it != s.touches.end()) {
        it->deltaPosition = position - it->position;
        it->position = position;
        it->phase = phase;
        if (phase == TouchPhase::Ended && fingerId == 0) {
            s.pointerDown = false;
            s.pointerReleased = true;
        }
        // An ending touch leaves lastTouch at its last press or move.
        if (phase != TouchPhase::Ended) s.lastTouch = position;
    }
    if (fingerId == 0) s.pointer = position;
    if (recorder && fingerId >= 0 && fingerId <= 9) {
        const char* what = phase == TouchPhase::Began ? "down" : phase == TouchPhase::Ended ? "up" : "move";
        // Finger 0 is left out of the text: "touch 640 360 down" is finger 0, "touch 640 360 down
        // 2" is finger 2.
        recorder("touch " + Num(position.x) + " " + Num(position.y) + " " + what +
                 (fingerId ? " " + std::to_string(fingerId) : std::string()));
    }
}

void Input::SetAcceleration(const Vec3& a) { S().acceleration = a; }

void Input::ClaimKeyPresses() { S().keysDown.clear(); }

void Input::EndFrame() {
    auto& s = S();
    s.keysDown.clear();
    s.keysUp.clear();
    s.pointerPressed = s.pointerReleased = false;
    // Ended touches last until here so that the frame's readers can see the Ended phase.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // A finger that sends nothing next frame then reads as Stationary with no movement.
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::Reset() {
    // The recorder is not part of State and stays set. The bindings are reset too, since a key
    // still held there would make PressKey ignore its next press.
    S() = State{};
    ResetKeyBindings();
}

}  // namespace nl
