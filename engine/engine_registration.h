#pragma once

namespace nl {
// Registers the engine's own component types (physics, render, audio, UI and tweens) by name.
void RegisterEngineComponents();
}  // namespace nl
