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
    // The quad's own x and y axes on screen, scaled: a turned or tipped sprite is the parallelogram
    // centre +- right * half width +- up * half height. Axis-aligned by default.
    Vec2 right{1, 0}, up{0, 1};
    bool axisAligned() const { return right == Vec2{1, 0} && up == Vec2{0, 1}; }
};

// Every visible widget of the scene as quads, ordered back to front (draw in order, alpha blended).
std::vector<UiQuad> BuildUiDrawList(Scene& scene);

}  // namespace nl
