#pragma once
// Moving a hierarchy to a render layer.

namespace nl {

class SceneObject;

// Puts an object and everything below it on a render layer.
void SetLayerRecursively(SceneObject* o, int layer);

}  // namespace nl
