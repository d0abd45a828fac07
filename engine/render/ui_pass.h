#pragma once
// The UI over everything: the scene's UI draw list as screen-space quads, one draw per run of quads
// that share a texture.
#include <cstddef>

#include "engine/render/gl_context.h"

namespace nl {

class Scene;

class UiPass {
public:
    void Init(GlContext& gl);
    void Draw(GlContext& gl, Scene& scene, int w, int h);

private:
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

}  // namespace nl
