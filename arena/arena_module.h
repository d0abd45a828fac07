#pragma once

namespace nl {
// Registers this folder's component types and the "Arena" scene with the engine.
void RegisterArenaModule();
}  // namespace nl
