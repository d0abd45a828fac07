#pragma once
// What the renderer draws for the UI: screen-space quads in pixels (origin bottom left), back to front.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace nl {

class Scene;

struct UiQuad {
    Vec2 min, max;      // pixels, min is the bottom-left corner
    Vec2 uvMin, uvMax;  // texture coordinates of min and max (0..1, v up like the texture rows)
    Color color;        // tint, alpha already multiplied by every enclosing panel
    std::shared_ptr<Texture> texture;  // null: a plain coloured quad
};

// Every visible widget of the scene as quads, ordered back to front (draw in order, alpha blended).
std::vector<UiQuad> BuildUiDrawList(Scene& scene);

}  // namespace nl
