#pragma once

namespace nl {
// Registers this folder's component types and scenes with the engine.
void RegisterPropsModule();
}  // namespace nl
