#pragma once
// The draw list's mesh items: opaque ones near to far with a strict depth test, or the blended ones
// back to front, each with its program variant, material and lights.
#include <vector>

#include "engine/render/gl_context.h"

namespace nl {

class ScenePass {
public:
    // Uploads what the list's items draw (new or changed meshes) and keeps their GPU copies by item.
    void Prepare(GlContext& gl, const DrawList& list);
    // Opaque items (transparent false) or blended ones; shadowMap is the shadow pass's depth texture.
    void Draw(GlContext& gl, const DrawList& list, bool transparent, unsigned shadowMap);
    // The GPU mesh of item i of the prepared list.
    const GpuMesh& mesh(size_t i) const { return *meshes_[i]; }

private:
    std::vector<const GpuMesh*> meshes_;
};

}  // namespace nl
