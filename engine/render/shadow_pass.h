#pragma once
// The directional light's depth map: the draw list's shadow casters from the light, both faces.
#include "engine/render/gl_context.h"

namespace nl {

constexpr int kShadowSize = 1024;

class ShadowPass {
public:
    // Draws the map when the list has a shadow light; leaves the map's framebuffer bound.
    void Draw(GlContext& gl, const DrawList& list);
    unsigned depthTexture() const { return map_.depth; }  // 0 until a light has cast

private:
    GlTarget map_;
};

}  // namespace nl
