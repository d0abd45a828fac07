/*
 * Translates key presses into the key itself, the shared and menu keys bound to it, and a driving
 * axis. PressKey keeps the set of held keys, from which the axes are worked out afresh at each
 * change. Shared keys are counted instead, because several keys or buttons can hold the same one.
 */
#include "engine/input/key_bindings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace nl {

namespace {

struct Bindings {
    std::set<std::string> held;         // keys held, by game name
    std::map<std::string, int> shared;  // shared key -> bindings holding it
};
Bindings& B() {
    static Bindings b;
    return b;
}

bool Held(std::initializer_list<const char*> keys) {
    for (auto* k : keys)
        if (B().held.count(k)) return true;
    return false;
}

// Writes derived input without recording it: a replay derives it again from the key.
template <class F>
void Unrecorded(F&& write) {
    // The recorder is taken out for the length of the write and then put back, so SetKey and
    // SetAxis find none to call.
    auto saved = std::move(Input::recorder);
    Input::recorder = nullptr;
    write();
    Input::recorder = std::move(saved);
}

const char* AxisFor(const std::string& k) {
    if (k == "left" || k == "right" || k == "a" || k == "d") return "Horizontal";
    if (k == "up" || k == "down" || k == "w" || k == "s") return "Vertical";
    if (k == "space") return "Jump";
    return nullptr;
}

}  // namespace

const char* MenuKeyFor(const std::string& k) {
    if (k == "escape") return kBackKey;
    if (k == "return") return kAcceptKey;
    if (k == "left" || k == "a") return kMenuLeftKey;
    if (k == "right" || k == "d") return kMenuRightKey;
    if (k == "up" || k == "w") return kMenuUpKey;
    if (k == "down" || k == "s") return kMenuDownKey;
    return nullptr;
}

const char* SharedKeyFor(const std::string& k) {
    if (k == "n" || k == "leftshift") return kNosKey;
    if (k == "c") return kCameraKey;
    if (k == "escape") return kPauseKey;
    if (k == "r") return kResetKey;
    return nullptr;
}

// Opposite keys cancel: left with right gives 0, while right with d still gives 1.
float KeySteer() { return (Held({"right", "d"}) ? 1.0f : 0.0f) - (Held({"left", "a"}) ? 1.0f : 0.0f); }
float KeyGas() { return (Held({"up", "w"}) ? 1.0f : 0.0f) - (Held({"down", "s"}) ? 1.0f : 0.0f); }
bool KeyHandbrake() { return Held({"space"}); }

void HoldSharedKey(const char* name, bool down) {
    if (!name) return;
    int& n = B().shared[name];
    // With n and leftshift both down the count is 2; releasing n leaves 1, so the shared key stays
    // held. A release without a press stops at 0.
    n = std::max(0, n + (down ? 1 : -1));
    Unrecorded([&] { Input::SetKey(name, n > 0); });
}

void PressKey(const std::string& key, bool down) {
    auto& held = B().held;
    // A repeated press must end here, or it would raise the shared count twice for one release.
    if (down == (held.count(key) > 0)) return;
    if (down)
        held.insert(key);
    else
        held.erase(key);
    Input::SetKey(key, down);
    // One key can hold both kinds: escape holds a shared key and a menu key. A key bound to
    // neither passes nullptr, which HoldSharedKey ignores.
    HoldSharedKey(SharedKeyFor(key), down);
    HoldSharedKey(MenuKeyFor(key), down);
    if (const char* axis = AxisFor(key)) {
        const std::string a = axis;
        // Reads the held set already updated above, so releasing right while d is down keeps the
        // axis at 1.
        const float value = a == "Horizontal" ? KeySteer()
                            : a == "Vertical" ? KeyGas()
                            : KeyHandbrake()  ? 1.0f
                                              : 0.0f;
        Unrecorded([&] { Input::SetAxis(a, value); });
    }
}

bool AnyKeyHeld() { return !B().held.empty(); }

void ReleaseAllKeys() {
    // Walks a copy, because PressKey erases from the held set.
    for (const auto& k : std::vector<std::string>(B().held.begin(), B().held.end())) PressKey(k, false);
}

void ResetKeyBindings() { B() = Bindings{}; }

}  // namespace nl
