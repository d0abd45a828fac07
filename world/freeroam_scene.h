#pragma once

namespace nl {
// Registers the "Freeroam" scene and the world's components.
void RegisterFreeroam();
}  // namespace nl
