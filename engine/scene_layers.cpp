#include "engine/scene_layers.h"

#include "engine/scene_object.h"

namespace nl {

void SetLayerRecursively(SceneObject* o, int layer) {
    o->layer = layer;
    for (auto* child : o->transform.children()) SetLayerRecursively(child->gameObject, layer);
}

}  // namespace nl
