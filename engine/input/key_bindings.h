#pragma once
// The game's key bindings, shared by every source of key presses: the keyboard, game controller
// buttons and input scripts. A key held down also holds what it is bound to: the shared keys ("nos",
// "camera", "pause", "reset") and the driving axes ("Horizontal", "Vertical", "Jump"), so a script
// that names keys as a player knows them ("space", "c", "leftshift") does what the keys do.
#include <string>

namespace nl {

// Presses or releases a key by its game name; writes the key, the shared key it holds and the axis it
// drives. Only the key itself reaches the input recorder: what it holds follows from it on replay.
void PressKey(const std::string& key, bool down);
// Holds or lets go of a shared key for one more binding (a controller button); held while any is.
void HoldSharedKey(const char* shared, bool down);
// The shared key a key holds ("n" and "leftshift": "nos"), or nullptr.
const char* SharedKeyFor(const std::string& key);
// The menu key a key holds as well ("escape": "back", "return": "accept", the arrows and A / D:
// "menuleft" / "menuright"), or nullptr.
const char* MenuKeyFor(const std::string& key);
// The driving axes as the held keys set them: -1, 0 or 1 each.
float KeySteer();
float KeyGas();
bool KeyHandbrake();
// Whether any key is held, and letting go of all of them (focus loss, tests).
bool AnyKeyHeld();
void ReleaseAllKeys();
// Forgets every held key and shared hold without writing anything (a fresh run, tests).
void ResetKeyBindings();

}  // namespace nl
