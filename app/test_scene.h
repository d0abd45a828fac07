#pragma once

namespace nl {
// "TestScene": a small empty scene with a controller that reports nothing; the default until a
// playable scene is registered.
void RegisterTestScene();
}  // namespace nl
